import { describe, expect, it } from "vitest";
import type { BibleBooks } from "./bibleVersion";
import { searchVerses } from "./searchVerses";

// Books entered out of canonical order: results must still follow the table.
const books: BibleBooks = {
  "1John": [
    [],
    [],
    [],
    ["", "", "", "", "", "", "", "Celui qui n'aime pas n'a pas connu Dieu, car Dieu est amour."],
  ],
  John: [
    [],
    [],
    Array.from({ length: 16 }, (_, i) => (i === 15 ? "Car Dieu a tant aimé le monde" : "")),
  ],
  Gen: [
    ["Au commencement, Dieu créa les cieux et la terre.", "", "Dieu dit: Que la lumière soit!"],
  ],
  Song: [["", "", "", "", "", "", "", "L’amour est fort comme la mort; ÉTERNEL"]],
  Matt: [["Mon cœur est doux; l'œuvre de Cæsar"], ["Son coeur, son oeuvre, Caesar"]],
};
const version = { books };
const found = (query: string, limit?: number): string[] =>
  searchVerses(version, query, limit).map((v) => `${v.bookId} ${v.chapter}:${v.verse}`);

describe("searchVerses", () => {
  it.each([
    ["dieu", ["Gen 1:1", "Gen 1:3", "John 3:16", "1John 4:8"]],
    ["Dieu terre", ["Gen 1:1"]],
    ["terre Dieu", ["Gen 1:1"]],
    ["DIEU   créa", ["Gen 1:1"]],
    ["crea", ["Gen 1:1"]],
    ["lumiere", ["Gen 1:3"]],
    ["aime dieu", ["John 3:16", "1John 4:8"]],
    ["l'amour", ["Song 1:8", "1John 4:8"]],
    ["l’amour", ["Song 1:8", "1John 4:8"]],
    ["eternel", ["Song 1:8"]],
    ["Éternel amour", ["Song 1:8"]],
    ["comm", ["Gen 1:1", "Song 1:8"]],
    ["a b", []],
    ["", []],
    ["  ,;  ", []],
    ["dieu xyz", []],
    ["coeur", ["Matt 1:1", "Matt 2:1"]],
    ["cœur oeuvre", ["Matt 1:1", "Matt 2:1"]],
    ["CÆSAR", ["Matt 1:1", "Matt 2:1"]],
    ["oeu", ["Matt 1:1", "Matt 2:1"]],
  ])("%j finds %j", (query, expected) => expect(found(query)).toEqual(expected));

  it("stops at the limit, 200 by default", () => {
    expect(found("dieu", 2)).toEqual(["Gen 1:1", "Gen 1:3"]);
    expect(found("dieu", 0)).toEqual([]);
    const many: BibleBooks = { Ps: [Array.from({ length: 150 }, () => "Dieu")] };
    many.Prov = many.Ps;
    expect(searchVerses({ books: many }, "dieu")).toHaveLength(200);
  });

  it("returns the verse text as stored", () => {
    expect(searchVerses(version, "monde")).toEqual([
      { bookId: "John", chapter: 3, verse: 16, text: "Car Dieu a tant aimé le monde" },
    ]);
  });
});
