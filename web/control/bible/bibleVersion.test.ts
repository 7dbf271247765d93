import { describe, expect, it } from "vitest";
import { addVerse, countVerses, type BibleBooks } from "./bibleVersion";

describe("addVerse", () => {
  it("creates the chapters and verses before the one stored as empty", () => {
    const books: BibleBooks = {};
    addVerse(books, "John", 3, 2, "  Car   Dieu\n a tant aimé ");
    expect(books).toEqual({ John: [[], [], ["", "Car Dieu a tant aimé"]] });
  });

  it("joins a second piece of the same verse with one space", () => {
    const books: BibleBooks = {};
    addVerse(books, "Gen", 1, 1, "Au commencement,");
    addVerse(books, "Gen", 1, 1, " Dieu créa ");
    addVerse(books, "Gen", 1, 1, "   ");
    expect(books.Gen[0][0]).toBe("Au commencement, Dieu créa");
  });

  it("keeps later verses when an earlier one arrives last", () => {
    const books: BibleBooks = {};
    addVerse(books, "Ps", 23, 6, "six");
    addVerse(books, "Ps", 23, 1, "un");
    expect(books.Ps[22]).toEqual(["un", "", "", "", "", "six"]);
  });

  it.each([
    ["an unknown book", "Tob", 1, 1],
    ["chapter 0", "Gen", 0, 1],
    ["verse 0", "Gen", 1, 0],
    ["chapter 201", "Gen", 201, 1],
    ["verse 201", "Gen", 1, 201],
    ["a fractional chapter", "Gen", 1.5, 1],
    ["a fractional verse", "Gen", 1, 2.5],
    ["a negative verse", "Gen", 1, -1],
    ["a NaN chapter", "Gen", Number.NaN, 1],
    ["an infinite verse", "Gen", 1, Number.POSITIVE_INFINITY],
    ["a chapter that is text", "Gen", "1" as unknown as number, 1],
  ])("ignores %s", (_, bookId, chapter, verse) => {
    const books: BibleBooks = {};
    addVerse(books, bookId, chapter, verse, "texte");
    expect(books).toEqual({});
  });

  it("accepts chapter and verse 200", () => {
    const books: BibleBooks = {};
    addVerse(books, "Ps", 200, 200, "ok");
    expect(books.Ps).toHaveLength(200);
    expect(books.Ps[199][199]).toBe("ok");
  });
});

describe("countVerses", () => {
  it("counts the verses that have a text", () => {
    const books: BibleBooks = { Gen: [["a", "", "b"], []], John: [[], [], ["c"]] };
    expect(countVerses({ books })).toBe(3);
    expect(countVerses({ books: {} })).toBe(0);
  });
});
