import { describe, expect, it } from "vitest";
import { parseReference } from "./parseReference";
import { formatReference, slideReference } from "./referenceText";

describe("formatReference", () => {
  it.each([
    ["Jn 3:16", "fr", "Jean 3:16"],
    ["Jn 3:16-18", "fr", "Jean 3:16-18"],
    ["Jn 3:16-18", "en", "John 3:16-18"],
    ["Jn 3:16-4:2", "fr", "Jean 3:16-4:2"],
    ["Jn 3:16-3:18", "fr", "Jean 3:16-18"],
    ["Jn 3:18-16", "fr", "Jean 3:18-16"],
    ["Ps 23", "fr", "Psaumes 23"],
    ["Ps 23", "en", "Psalms 23"],
    ["1 Co 13:4-7", "en", "1 Corinthians 13:4-7"],
  ])("%j in %s is %j", (input, lang, text) => {
    const ref = parseReference(input);
    expect(ref).toBeDefined();
    expect(formatReference(ref!, lang)).toBe(text);
  });

  it("writes French by default", () => {
    expect(formatReference(parseReference("Gn 1:1")!)).toBe("Genèse 1:1");
  });
});

describe("slideReference", () => {
  it.each([
    [["John", 3, 16, "fr"], "Jean 3:16"],
    [["John", 3, 16, "fr", 16], "Jean 3:16"],
    [["John", 3, 16, "en", 18], "John 3:16-18"],
    [["1Cor", 13, 4, "en", 5], "1 Corinthians 13:4-5"],
  ] as const)("%j is %j", ([bookId, chapter, verse, lang, last], text) => {
    expect(slideReference(bookId, chapter, verse, lang, last)).toBe(text);
  });
});
