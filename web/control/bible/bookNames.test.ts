import { describe, expect, it } from "vitest";
import { bibleBooks } from "./bibleBooks";
import { bookDisplayName, normaliseBookName, resolveBook } from "./bookNames";

describe("normaliseBookName", () => {
  it.each([
    ["Ésaïe", "esaie"],
    ["Isaïe", "isaie"],
    ["I Jean", "1 jean"],
    ["1ère Jean", "1 jean"],
    ["premiere jean", "1 jean"],
    ["Premier   Rois", "1 rois"],
    ["First John", "1 john"],
    ["1er Samuel", "1 samuel"],
    ["1re Pierre", "1 pierre"],
    ["2eme corinthiens", "2 corinthiens"],
    ["2ème Corinthiens", "2 corinthiens"],
    ["2e Co", "2 co"],
    ["2eCo", "2 co"],
    ["II Corinthiens", "2 corinthiens"],
    ["IICo", "2 co"],
    ["deuxième corinthiens", "2 corinthiens"],
    ["Second Kings", "2 kings"],
    ["III Jean", "3 jean"],
    ["3e Jean", "3 jean"],
    ["troisième jean", "3 jean"],
    ["Third John", "3 john"],
    ["1 Co.", "1 co"],
    ["Ps.", "ps"],
    ["  Cantique   des  cantiques ", "cantique des cantiques"],
  ])("%j gives %j", (input, key) => expect(normaliseBookName(input)).toBe(key));
});

describe("resolveBook", () => {
  it.each([
    ["Jean", "John"],
    ["jn", "John"],
    ["Jn", "John"],
    ["John", "John"],
    ["1 Jean", "1John"],
    ["I Jean", "1John"],
    ["1jn", "1John"],
    ["Ésaïe", "Isa"],
    ["esaie", "Isa"],
    ["Isaïe", "Isa"],
    ["Es", "Isa"],
    ["Isaiah", "Isa"],
    ["1 Co", "1Cor"],
    ["1Co", "1Cor"],
    ["2e Co", "2Cor"],
    ["II Corinthiens", "2Cor"],
    ["Psaumes", "Ps"],
    ["Psalm", "Ps"],
    ["Cantique des cantiques", "Song"],
    ["Song of Solomon", "Song"],
    ["Hé", "Heb"],
    ["Ép", "Eph"],
    ["Né", "Neh"],
    ["Ph", "Phil"],
    ["Phm", "Phlm"],
    ["1 Thess", "1Thess"],
    ["1Sam", "1Sam"],
    ["1 S", "1Sam"],
    ["Rv", "Rev"],
    // Unique prefixes of full names, from three characters.
    ["genes", "Gen"],
    ["phili", "Phil"],
    ["philé", "Phlm"],
    ["lament", "Lam"],
    ["deutero", "Deut"],
  ])("%j is %s", (name, id) => expect(resolveBook(name)?.id).toBe(id));

  it.each<[string, string | undefined, string]>([
    ["Xyz", undefined, "no such book"],
    ["", undefined, "empty"],
    ["jo", undefined, "two letters and no alias: no prefix search"],
    ["cor", undefined, "the Corinthians names start with a digit"],
    ["thess", undefined, "a prefix of no name"],
    ["1 t", undefined, "1 Thessaloniciens and 1 Timothée both start so"],
    ["2 c", undefined, "2 Chroniques and 2 Corinthiens both start so"],
    ["jos", "Josh", "an alias is found before any prefix"],
    ["jud", "Jude", "the alias of Jude, not a prefix of Judges"],
    ["1 thessalo", "1Thess", "a unique prefix with its digit"],
  ])("%j is %s (%s)", (name, id) => expect(resolveBook(name)?.id).toBe(id));

  it("resolves every name, id and alias of the table to its own book", () => {
    for (const book of bibleBooks)
      for (const name of [book.fr, book.en, book.id, ...book.aliases])
        expect(resolveBook(name)?.id, name).toBe(book.id);
  });
});

describe("bookDisplayName", () => {
  it.each([
    ["John", "fr", "Jean"],
    ["John", "fr-CA", "Jean"],
    ["John", "en", "John"],
    ["John", "ln", "John"],
    ["1Cor", "fr", "1 Corinthiens"],
    ["Tobit", "fr", "Tobit"],
  ])("%s in %s is %j", (id, lang, name) => expect(bookDisplayName(id, lang)).toBe(name));
});
