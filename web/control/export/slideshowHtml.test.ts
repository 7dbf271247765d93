import { describe, expect, it } from "vitest";
import { escapeHtml, slideshowHtml } from "./slideshowHtml";
import {
  bilingualScripture,
  countdown,
  frenchWords,
  hostileItem,
  splitSong,
} from "./testing/exportFixtures";

describe("slideshowHtml", () => {
  it("escapes every piece of item text, in bodies, attributes and the title", () => {
    const html = slideshowHtml(hostileItem);
    expect(html).not.toMatch(/<script>alert|<img|" onload="/);
    expect(html).toContain('data-label="&quot; onload=&quot;alert(2)"');
    expect(html).toContain("<div>&lt;script&gt;alert(1)&lt;/script&gt;</div>");
    expect(html).toContain(
      "<title>Annonce &lt;script&gt;alert(1)&lt;/script&gt; — TaveluneLive</title>",
    );
    expect(html).toContain("<div>Tom &amp; Jerry</div>");
    expect(html.match(/<script>/g)).toHaveLength(1);
    expect(escapeHtml(`&<>"`)).toBe("&amp;&lt;&gt;&quot;");
  });

  it("writes one section per slide: lyrics by line, scripture with its versions", () => {
    const html = slideshowHtml({
      title: "Culte",
      slides: [...splitSong.slides, ...bilingualScripture.slides, ...countdown(300).slides],
    });
    expect(html.match(/<section /g)).toHaveLength(5);
    expect(html).toContain(
      '<section data-label="Couplet 1 (1/2)"><div class="l"><div>Mon cœur te loue,</div><div>« Seigneur »,</div></div></section>',
    );
    expect(html).toContain('<p class="r">Jean 3:16 · LSG</p><p class="v2">For God so loved');
    expect(html).toContain('<p class="r">KJV</p></section>');
    expect(html).toContain('<h2>Le culte commence dans</h2><div class="l"><div>5:00</div></div>');
    for (const word of frenchWords.slice(0, 2)) expect(html).toContain(word);
  });
});
