import { describe, expect, it } from "vitest";
import type { Slide } from "../../sync/liveState";
import { createElement } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import { SlideView } from "../../render/SlideView";
import { scriptureFit, SONG_LINE_HEIGHT, songFontSize } from "./slideshowFit";
import { escapeHtml, slideshowHtml } from "./slideshowHtml";
import { slideshowFontFiles } from "./slideshowFonts";
import {
  bilingualScripture,
  countdown,
  frenchWords,
  hostileItem,
  slide,
  splitSong,
} from "./testing/exportFixtures";

describe("slideshowHtml", () => {
  it("escapes every piece of item text, in bodies, attributes and the title", () => {
    const html = slideshowHtml(hostileItem);
    expect(html).not.toMatch(/<script>alert|<img|" onload="/);
    expect(html).toContain('data-label="&quot; onload=&quot;alert(2)"');
    expect(html).toContain('<div dir="auto">&lt;script&gt;alert(1)&lt;/script&gt;</div>');
    expect(html).toContain(
      "<title>Annonce &lt;script&gt;alert(1)&lt;/script&gt; — TaveluneLive</title>",
    );
    expect(html).toContain('<div dir="auto">Tom &amp; Jerry</div>');
    expect(html.match(/<script>/g)).toHaveLength(1);
    expect(escapeHtml(`&<>"`)).toBe("&amp;&lt;&gt;&quot;");
  });

  it("writes one section per slide on a stage: lyrics by line, scripture with its versions", () => {
    const html = slideshowHtml({
      title: "Culte",
      slides: [...splitSong.slides, ...bilingualScripture.slides, ...countdown(300).slides],
    });
    expect(html.match(/<section /g)).toHaveLength(5);
    expect(html.match(/<div class="stage">/g)).toHaveLength(5);
    expect(html).toContain(
      '<div class="l"><div dir="auto">Mon cœur te loue,</div><div dir="auto">« Seigneur »,</div></div>',
    );
    expect(html).toMatch(
      /<span class="pill">LSG<\/span><span>Jean 3:16<\/span><\/p><p class="v" dir="auto" style="font-size:calc\(\d+ \* var\(--u\)\)">Car Dieu/,
    );
    expect(html).toContain('<span class="pill">KJV</span><span>John 3:16</span>');
    expect(html).toContain('<h2>Le culte commence dans</h2><div class="ring">');
    expect(html).toContain('<div class="l">5:00</div>');
    for (const word of frenchWords.slice(0, 2)) expect(html).toContain(word);
  });

  it("sizes each slide's text as the projector does, in units of the stage scaled to the window", () => {
    const four = slide("song", "verse", "Couplet 1", {
      text: { lines: ["x".repeat(40), "court", "moyen moyen", "x".repeat(36)] },
    });
    const passage = slide("scripture", "scripture", "Ps 23:1", {
      text: { lines: ["mots ".repeat(60).trim()], reference: "Ps 23:1", version: "LSG" },
    });
    const html = slideshowHtml({ title: "t", slides: [four, passage] });
    expect(songFontSize(four)).toBe(80);
    expect(html).toContain('<div class="c song" dir="auto" style="font-size:calc(80 * var(--u))">');
    expect(scriptureFit(passage)).toMatchObject({ layout: "single", size: 70 });
    expect(html).toContain('<p class="v" dir="auto" style="font-size:calc(70 * var(--u))">mots');
    expect(html).toContain(":root{--u:min(calc(100vw / 1920),calc(100vh / 1080))}");
  });

  it.each([
    { layout: "single", dualLayout: undefined, size: 70 },
    { layout: "stacked", dualLayout: "stacked" as const, size: 52 },
    { layout: "split", dualLayout: "split" as const, size: 52 },
  ])(
    "fits a $layout passage to the size the projector's view draws",
    ({ layout, dualLayout, size }) => {
      const words = { lines: ["mots ".repeat(60).trim()], reference: "Ps 23:1", version: "LSG" };
      const passage = slide("scripture", "scripture", "Ps 23:1", {
        text: words,
        ...(dualLayout ? { secondary: { ...words, version: "KJV" }, dualLayout } : {}),
      });
      const projector = renderToStaticMarkup(
        createElement(SlideView, { slide: passage, now: 0, programAt: 0 }),
      );
      expect(scriptureFit(passage)).toMatchObject({ layout, size });
      expect(projector).toContain(`data-scripture-layout="${layout}"`);
      expect(projector).toContain(`font-size:${size}px`);
      expect(slideshowHtml({ title: "t", slides: [passage] })).toContain(
        `class="v" dir="auto" style="font-size:calc(${size} * var(--u))"`,
      );
    },
  );

  it("fits a song to the size the projector's view draws", () => {
    const lines = Array.from({ length: 8 }, (_, i) => `${i}`.padEnd(60, "x"));
    const song = slide("song", "verse", "Couplet 1", { text: { lines } });
    const projector = renderToStaticMarkup(
      createElement(SlideView, { slide: song, now: 0, programAt: 0 }),
    );
    expect(songFontSize(song)).toBe(53);
    expect(projector).toContain(`font-size:53px;line-height:${SONG_LINE_HEIGHT}`);
    expect(slideshowHtml({ title: "t", slides: [song] })).toContain(
      `line-height:${SONG_LINE_HEIGHT}}`,
    );
  });

  it("prints a song's credit line, escaped, on the slides that carry one", () => {
    const [first, second] = splitSong.slides;
    const html = slideshowHtml({
      title: "Chant",
      slides: [{ ...first, credit: "© <Éditions> & co · CCLI 7" }, second],
    });
    expect(html.match(/<p class="cr"/g)).toHaveLength(1);
    expect(html).toContain('<p class="cr" dir="auto">© &lt;Éditions&gt; &amp; co · CCLI 7</p>');
  });

  it("carries the fonts it is given, the subset declared last winning where ranges overlap", () => {
    const fonts = slideshowFontFiles(splitSong.slides).map((f, i) => ({
      ...f,
      dataUrl: `data:font/woff2;base64,F${i}`,
    }));
    const html = slideshowHtml(splitSong, fonts);
    expect(html.indexOf("base64,F0")).toBeGreaterThan(0);
    expect(html.indexOf("base64,F0")).toBeGreaterThan(html.indexOf("base64,F1"));
  });
});

describe("slideshowFontFiles", () => {
  const song = (line: string) => [slide("song", "verse", "Couplet 1", { text: { lines: [line] } })];
  const scripture = (line: string) => [
    slide("scripture", "scripture", "Jn 3:16", {
      text: { lines: [line], reference: "Jn 3:16", version: "LSG" },
    }),
  ];
  const files = (slides: Slide[]) =>
    slideshowFontFiles(slides).map((f) => f.url.replace(/^.*\/files\/|-wght-normal.*$/g, ""));
  it.each([
    { slides: song("Mon cœur te loue, « Seigneur »"), files: ["outfit-latin"] },
    { slides: song("Hospodin je můj pastýř"), files: ["outfit-latin", "outfit-latin-ext"] },
    { slides: scripture("Car Dieu a tant aimé"), files: ["fraunces-latin", "inter-latin"] },
    {
      slides: scripture("Vì Đức Chúa Trời yêu thương"),
      files: ["fraunces-latin", "fraunces-latin-ext", "fraunces-vietnamese", "inter-latin"],
    },
    { slides: song("וַתֹּאמֶר רוּת"), files: ["outfit-latin"] }, // its spaces; letters fall back
  ])("$files", ({ slides, files: expected }) => {
    expect(files(slides)).toEqual(expected);
  });
});
