import { describe, expect, it } from "vitest";
import { bibleBooks } from "../bibleBooks";
import { countVerses } from "../bibleVersion";
import { BibleImportError } from "./bibleImportError";
import { readBibleJson } from "./readBibleJson";

describe("readBibleJson", () => {
  it("reads the native record, resolving book keys and skipping what is not a verse", () => {
    const { bible, format } = readBibleJson({
      code: "seg",
      name: "Segond 21",
      lang: "fr",
      license: "Libre",
      books: {
        Gen: [["Au commencement"]],
        Genèse: [[], ["Genèse 2:1"]],
        Exodus: [["Exode 1:1", "", 3, null, "Exode 1:5"]],
        jn: [[], [], "not a chapter", ["Jean 4:1"]],
        Tobit: [["skipped"]],
        Ps: "not a list",
      },
    });
    expect(format).toBe("tavelune-json");
    expect(bible).toMatchObject({
      code: "SEG",
      name: "Segond 21",
      lang: "fr",
      license: "Libre",
      source: "Import JSON",
    });
    expect(bible.books).toEqual({
      Gen: [["Au commencement"], ["Genèse 2:1"]],
      Exod: [["Exode 1:1", "", "", "", "Exode 1:5"]],
      John: [[], [], [], ["Jean 4:1"]],
    });
  });

  it("reads back a stored record written out as JSON", () => {
    const stored = {
      code: "TST",
      name: "Test",
      lang: "en",
      source: "Import USFM",
      books: { "1Cor": [[], ["1 Cor 2:1"]] },
    };
    const { bible } = readBibleJson(JSON.parse(JSON.stringify(stored)));
    expect(bible).toEqual({ ...stored, source: "Import JSON" });
  });

  it.each([
    [
      "rows with numbered books",
      [
        { book: 1, chapter: 1, verse: 1, text: "In the beginning" },
        { book: 43, chapter: "3", verse: "16", text: "For God so loved" },
      ],
      ["Gen 1:1", "John 3:16"],
    ],
    ["rows with short keys", [{ b: "Jn", c: 3, v: 16, t: "For God so loved" }], ["John 3:16"]],
    [
      "rows under verses, books by name or id",
      {
        translation: "Test Version",
        abbreviation: "tv",
        verses: [
          { book_name: "Genesis", chapter: 1, verse: 1, text: "In the beginning" },
          { book_id: "Rev", chapter: 22, verse: 21, text: "Amen." },
        ],
      },
      ["Gen 1:1", "Rev 22:21"],
    ],
    [
      "rows without a book, a text or valid numbers",
      [
        { book: 1, chapter: 1, verse: 1, text: "kept" },
        { chapter: 1, verse: 2, text: "no book" },
        { book: 99, chapter: 1, verse: 3, text: "book 99" },
        { book: 1, chapter: 1, verse: 4, text: "" },
        { book: 1, chapter: 1, verse: 5 },
        { book: 1, chapter: 0, verse: 6, text: "chapter 0" },
        "not an object",
      ],
      ["Gen 1:1"],
    ],
    [
      "a short book list by name",
      [
        { abbrev: "jn", chapters: [["John 1:1", "John 1:2"]] },
        { name: "Psaumes", chapters: [[], ["Ps 2:1"]] },
        { book: "Nowhere", chapters: [["skipped"]] },
      ],
      ["John 1:1", "John 1:2", "Ps 2:1"],
    ],
    [
      "book list chapters as objects",
      {
        books: [
          {
            name: "Ruth",
            chapters: [
              { chapter: 2, verses: ["Ruth 2:1", { verse: 5, text: "Ruth 2:5" }, { text: "" }] },
              { verses: [{ text: "Ruth 2:1 again" }] },
            ],
          },
        ],
      },
      ["Ruth 2:1", "Ruth 2:5"],
    ],
  ])("reads %s", (_, value, expected) => {
    const { bible, format } = readBibleJson(value);
    expect(format).toBe("json");
    const found = Object.entries(bible.books).flatMap(([id, chapters]) =>
      chapters.flatMap((verses, c) =>
        verses.flatMap((text, v) => (text ? [`${id} ${c + 1}:${v + 1}`] : [])),
      ),
    );
    expect(found.sort()).toEqual([...expected].sort());
  });

  it("takes the name and code of a verse list from the file", () => {
    const { bible } = readBibleJson({
      name: "",
      translation: "Test Version",
      version: "tv",
      verses: [{ book: 1, chapter: 1, verse: 1, text: "x" }],
    });
    expect(bible).toMatchObject({ name: "Test Version", code: "TV" });
  });

  it("fills a list of 66 unnamed books by position", () => {
    const value = bibleBooks.map((book) => ({ chapters: [[`${book.id} 1:1`]] }));
    const { bible } = readBibleJson(value);
    expect(countVerses(bible)).toBe(66);
    expect(bible.books.Rev[0][0]).toBe("Rev 1:1");
  });

  it("places by position the one book of a 66-book list whose name names no book", () => {
    const value = bibleBooks.map((book) => ({
      name: book.id === "Song" ? "Cantique de Salomon" : book.fr,
      chapters: [[`${book.id} 1:1`]],
    }));
    const { bible } = readBibleJson(value);
    expect(countVerses(bible)).toBe(66);
    expect(bible.books.Song[0][0]).toBe("Song 1:1");
  });

  it("reads 66 books by position when their abbreviations name other books", () => {
    // As some lists write them: "jud" for Judges (our Jude), "so" for Song (our Zephaniah).
    const value = bibleBooks.map((book) => ({
      abbrev: book.id === "Judg" ? "jud" : book.id === "Song" ? "so" : book.id,
      chapters: [[`${book.id} 1:1`]],
    }));
    const { bible } = readBibleJson(value);
    expect([bible.books.Judg[0][0], bible.books.Jude[0][0]]).toEqual(["Judg 1:1", "Jude 1:1"]);
    expect([bible.books.Song[0][0], bible.books.Zeph[0][0]]).toEqual(["Song 1:1", "Zeph 1:1"]);
  });

  it.each([
    ["an object of another shape", { hello: "world" }],
    ["books as an object without a code", { books: { Gen: [["x"]] } }],
    ["a number", 42],
    ["a string", "bible"],
    ["null", null],
  ])("rejects %s", (_, value) => {
    expect(() => readBibleJson(value)).toThrow(BibleImportError);
    expect(() => readBibleJson(value)).toThrow("Structure JSON non reconnue.");
  });
});
