import { describe, expect, it } from "vitest";
import { bibleBooks, bookById, bookByOrder } from "./bibleBooks";

describe("bibleBooks", () => {
  it("has the 66 books in canonical order, 39 OT then 27 NT", () => {
    expect(bibleBooks).toHaveLength(66);
    expect(bibleBooks.map((b) => b.order)).toEqual(Array.from({ length: 66 }, (_, i) => i + 1));
    expect(bibleBooks.filter((b) => b.testament === "OT")).toHaveLength(39);
    expect(bibleBooks[38]).toMatchObject({ id: "Mal", testament: "OT" });
    expect(bibleBooks[39]).toMatchObject({ id: "Matt", testament: "NT" });
    expect(new Set(bibleBooks.map((b) => b.id)).size).toBe(66);
  });

  it.each([
    ["Gen", 1, "Genèse", "Genesis"],
    ["Song", 22, "Cantique des cantiques", "Song of Songs"],
    ["1Cor", 46, "1 Corinthiens", "1 Corinthians"],
    ["Rev", 66, "Apocalypse", "Revelation"],
  ])("%s is row %i (%s / %s)", (id, order, fr, en) => {
    expect(bookById(id)).toMatchObject({ id, order, fr, en });
    expect(bookByOrder(order)?.id).toBe(id);
  });

  it.each([0, 67, 1.5, Number.NaN])("bookByOrder(%s) is none", (order) => {
    expect(bookByOrder(order)).toBeUndefined();
  });

  it("keeps aliases lower case and without accents", () => {
    for (const book of bibleBooks)
      for (const alias of book.aliases) expect(alias).toMatch(/^[a-z0-9 ]+$/);
  });
});
