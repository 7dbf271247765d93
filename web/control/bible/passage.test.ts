import { describe, expect, it } from "vitest";
import type { BibleBooks } from "./bibleVersion";
import { parseReference } from "./parseReference";
import {
  extractPassage,
  groupVerses,
  joinVerses,
  superscriptNumber,
  type PassageVerse,
} from "./passage";

// John 3 with verses 1-4 (3 missing), John 4 with verses 1-2, John 6 (5 absent: an empty chapter).
const books: BibleBooks = {
  John: [[], [], ["a1", "a2", "", "a4"], ["b1", "b2"], [], ["d1"]],
};

function verses(input: string): string[] {
  const ref = parseReference(input);
  if (!ref) throw new Error(input);
  return extractPassage({ books }, ref).map((v) => `${v.chapter}:${v.verse}=${v.text}`);
}

describe("extractPassage", () => {
  it.each([
    ["Jn 3", ["3:1=a1", "3:2=a2", "3:4=a4"], "a whole chapter, missing verse skipped"],
    ["Jn 3:2", ["3:2=a2"], "one verse"],
    ["Jn 3:2-99", ["3:2=a2", "3:4=a4"], "the end is cut at the chapter's last verse"],
    ["Jn 3:4-4:1", ["3:4=a4", "4:1=b1"], "tail of one chapter, head of the next"],
    ["Jn 3:4-5:9", ["3:4=a4", "4:1=b1", "4:2=b2"], "runs through an empty chapter"],
    ["Jn 4:2-9:1", ["4:2=b2", "6:1=d1"], "stops at the first chapter the version lacks"],
    ["Jn 4:1-3:2", [], "last chapter before the first"],
    ["Jn 3:3", [], "a missing verse"],
    ["Jn 9", [], "a chapter the version lacks"],
    ["Gn 1", [], "a book the version lacks"],
  ])("%j → %j (%s)", (input, expected) => expect(verses(input)).toEqual(expected));
});

const verse = (chapter: number, n: number, length: number): PassageVerse => ({
  bookId: "John",
  chapter,
  verse: n,
  text: "x".repeat(length),
});
const shape = (groups: PassageVerse[][]): string[][] =>
  groups.map((g) => g.map((v) => `${v.chapter}:${v.verse}`));

describe("groupVerses", () => {
  const run = [verse(3, 1, 100), verse(3, 2, 100), verse(3, 3, 20), verse(3, 4, 120)];

  it.each([
    [0, [["3:1"], ["3:2"], ["3:3"], ["3:4"]]],
    [-5, [["3:1"], ["3:2"], ["3:3"], ["3:4"]]],
    [220, [["3:1", "3:2", "3:3"], ["3:4"]]],
    [
      200,
      [
        ["3:1", "3:2"],
        ["3:3", "3:4"],
      ],
    ],
    [50, [["3:1"], ["3:2"], ["3:3"], ["3:4"]]],
  ])("budget %i", (budget, expected) => expect(shape(groupVerses(run, budget))).toEqual(expected));

  it("never spans a chapter boundary or a missing verse", () => {
    const verses = [verse(3, 1, 10), verse(3, 3, 10), verse(3, 4, 10), verse(4, 1, 10)];
    expect(shape(groupVerses(verses, 1000))).toEqual([["3:1"], ["3:3", "3:4"], ["4:1"]]);
  });

  it("is empty for no verses", () => expect(groupVerses([], 220)).toEqual([]));
});

describe("joinVerses", () => {
  const pair = [
    { bookId: "John", chapter: 3, verse: 16, text: "Car Dieu" },
    { bookId: "John", chapter: 3, verse: 17, text: "Dieu" },
  ];
  it("numbers each verse in superscript digits when there are several", () => {
    expect(joinVerses(pair, true)).toBe("¹⁶ Car Dieu ¹⁷ Dieu");
    expect(joinVerses(pair, false)).toBe("Car Dieu Dieu");
    expect(joinVerses(pair.slice(0, 1), true)).toBe("Car Dieu");
  });

  it.each([
    [0, "⁰"],
    [1, "¹"],
    [23, "²³"],
    [456, "⁴⁵⁶"],
    [789, "⁷⁸⁹"],
  ])("%i is %s", (n, text) => expect(superscriptNumber(n)).toBe(text));
});
