import { describe, expect, it } from "vitest";
import { countVerses } from "./bibleVersion";
import { demoBibles } from "./demoBibles";

const PASSAGES = [
  ["Gen", 1, [1, 2, 3]],
  ["Josh", 1, [9]],
  ["Ps", 23, [1, 2, 3, 4, 5, 6]],
  ["Isa", 40, [31]],
  ["Jer", 29, [11]],
  ["Matt", 11, [28, 29, 30]],
  ["John", 3, [16, 17, 18]],
  ["John", 14, [6, 27]],
  ["Rom", 8, [28]],
  ["1Cor", 13, [4, 5, 6, 7, 8]],
  ["Phil", 4, [6, 7, 13]],
  ["Heb", 11, [1]],
] as const;

/** Every "book chapter:verse" holding a text. */
function keys(books: Record<string, string[][]>): string[] {
  return Object.entries(books).flatMap(([id, chapters]) =>
    chapters.flatMap((verses, c) =>
      verses.flatMap((text, v) => (text ? [`${id} ${c + 1}:${v + 1}`] : [])),
    ),
  );
}

describe("demoBibles", () => {
  const expected = PASSAGES.flatMap(([id, c, verses]) => verses.map((v) => `${id} ${c}:${v}`));

  it.each([
    ["LSG", "Louis Segond 1910", "fr"],
    ["KJV", "King James Version", "en"],
  ])("%s carries the 30 verses", (code, name, lang) => {
    const version = demoBibles.find((v) => v.code === code)!;
    expect(version).toMatchObject({
      name,
      lang,
      source: "Démo (extraits)",
      license: "Domaine public",
    });
    expect(countVerses(version)).toBe(30);
    expect(keys(version.books).sort()).toEqual([...expected].sort());
  });

  it.each([
    ["LSG", "Gen", 1, 1, "Au commencement, Dieu créa les cieux et la terre."],
    ["KJV", "Gen", 1, 1, "In the beginning God created the heaven and the earth."],
    ["LSG", "Ps", 23, 1, "Cantique de David. L'Éternel est mon berger: je ne manquerai de rien."],
    ["KJV", "Ps", 23, 1, "The LORD is my shepherd; I shall not want."],
    ["LSG", "Matt", 11, 29, expect.stringContaining("cœur")],
    ["KJV", "Heb", 11, 1, expect.stringMatching(/^Now faith is the substance/)],
  ])("%s %s %i:%i", (code, id, c, v, text) => {
    expect(demoBibles.find((b) => b.code === code)!.books[id][c - 1][v - 1]).toEqual(text);
  });
});
