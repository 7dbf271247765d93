import { describe, expect, it } from "vitest";
import { decodeXmlEntities } from "./decodeXmlEntities";

describe("decodeXmlEntities", () => {
  it.each([
    ["a &amp; b", "a & b"],
    ["&lt;x&gt;", "<x>"],
    ["&quot;q&quot; &apos;a&apos;", `"q" 'a'`],
    ["&AMP; &Lt;", "& <"],
    ["&#233;t&#xE9; &#x1F54A;", "été 🕊"],
    ["&amp;amp;", "&amp;"],
    ["&nbsp; &eacute; & &#; &#x; &#xZZ;", "&nbsp; &eacute; & &#; &#x; &#xZZ;"],
    ["&#x110000;", "&#x110000;"],
    ["no entity", "no entity"],
  ])("%j gives %j", (input, output) => expect(decodeXmlEntities(input)).toBe(output));
});
