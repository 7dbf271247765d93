import { describe, expect, it } from "vitest";
import { parseReference } from "./parseReference";

type Expected = {
  book: string;
  chapter: number;
  verseStart?: number;
  verseEnd?: number;
  chapterEnd?: number;
  version?: string;
};

function parsed(input: string, codes: string[] = []): Expected | undefined {
  const ref = parseReference(input, codes);
  return ref && { ...ref, book: ref.book.id };
}

describe("parseReference", () => {
  it.each<[string, Expected]>([
    ["Jn 3:16", { book: "John", chapter: 3, verseStart: 16, verseEnd: 16 }],
    ["Jn3:16", { book: "John", chapter: 3, verseStart: 16, verseEnd: 16 }],
    ["Jn 3.16", { book: "John", chapter: 3, verseStart: 16, verseEnd: 16 }],
    ["Jn 3,16", { book: "John", chapter: 3, verseStart: 16, verseEnd: 16 }],
    ["Jn 3 16", { book: "John", chapter: 3, verseStart: 16, verseEnd: 16 }],
    ["Jn 3 v 16", { book: "John", chapter: 3, verseStart: 16, verseEnd: 16 }],
    ["Jn 3 V16", { book: "John", chapter: 3, verseStart: 16, verseEnd: 16 }],
    ["Jn 3 : 16 - 18", { book: "John", chapter: 3, verseStart: 16, verseEnd: 18 }],
    ["Jean 3:16–18", { book: "John", chapter: 3, verseStart: 16, verseEnd: 18 }],
    ["Jn 3:16-4:2", { book: "John", chapter: 3, verseStart: 16, verseEnd: 2, chapterEnd: 4 }],
    ["1 Co 13:4-7", { book: "1Cor", chapter: 13, verseStart: 4, verseEnd: 7 }],
    ["1Co 13:4-7", { book: "1Cor", chapter: 13, verseStart: 4, verseEnd: 7 }],
    ["Ps 23", { book: "Ps", chapter: 23 }],
    ["  Ps   23  ", { book: "Ps", chapter: 23 }],
    ["Cantique des cantiques 2:1", { book: "Song", chapter: 2, verseStart: 1, verseEnd: 1 }],
    ["Jn 3:18-16", { book: "John", chapter: 3, verseStart: 18, verseEnd: 16 }],
    ["Psaumes", { book: "Ps", chapter: 1 }],
    ["1 Jean", { book: "1John", chapter: 1 }],
    ["2eme Corinthiens 5", { book: "2Cor", chapter: 5 }],
    ["II Corinthiens 5", { book: "2Cor", chapter: 5 }],
    ["2e Co 5", { book: "2Cor", chapter: 5 }],
    ["deuxième corinthiens 5", { book: "2Cor", chapter: 5 }],
    ["I Jean 4:8", { book: "1John", chapter: 4, verseStart: 8, verseEnd: 8 }],
    ["Isaïe 40:31", { book: "Isa", chapter: 40, verseStart: 31, verseEnd: 31 }],
    ["Ésaïe 40:31", { book: "Isa", chapter: 40, verseStart: 31, verseEnd: 31 }],
    ["esaie 40:31", { book: "Isa", chapter: 40, verseStart: 31, verseEnd: 31 }],
    ["Es 40:31", { book: "Isa", chapter: 40, verseStart: 31, verseEnd: 31 }],
    ["genes 1:1", { book: "Gen", chapter: 1, verseStart: 1, verseEnd: 1 }],
  ])("%j", (input, expected) => expect(parsed(input)).toEqual(expected));

  it.each([
    ["Jn 0:1", "chapter 0"],
    ["Xyz 3:16", "no such book"],
    ["", "empty"],
    ["   ", "white space only"],
    ["3:16", "no book part"],
    ["Jn 3:16 bonjour", "trailing words"],
    ["Jn 3:16-18 kjv", "a version suffix that is not installed"],
    ["Jn 3v16", "the v needs white space before it"],
  ])("%j is not a reference (%s)", (input) => expect(parseReference(input)).toBeUndefined());

  describe("version suffix", () => {
    const codes = ["LSG", "KJV"];
    it.each<[string, Expected]>([
      [
        "Jn 3:16-18 KJV",
        { book: "John", chapter: 3, verseStart: 16, verseEnd: 18, version: "KJV" },
      ],
      [
        "Jn 3:16-18 kjv",
        { book: "John", chapter: 3, verseStart: 16, verseEnd: 18, version: "KJV" },
      ],
      ["Psaumes lsg", { book: "Ps", chapter: 1, version: "LSG" }],
      ["Ps 23   KJV  ", { book: "Ps", chapter: 23, version: "KJV" }],
    ])("%j", (input, expected) => expect(parsed(input, codes)).toEqual(expected));

    it("needs a space before the code", () => {
      expect(parseReference("KJV", codes)).toBeUndefined();
    });
  });
});
