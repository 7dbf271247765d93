// The importers on the excerpts of real files kept beside these tests (see fixtures/README.md),
// so that a fresh clone checks what the complete files check when they are present.

import { readFileSync, readdirSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { countVerses, type BibleVersion } from "../bibleVersion";
import { highlightMatches } from "../highlightMatches";
import { searchVerses } from "../searchVerses";
import { importBibleFile, importBibleFiles, type BibleImportResult } from "./importBibleFile";

const FIXTURES = new URL("./fixtures/", import.meta.url).pathname;
// Markup, entities, USFM markers or lemma attributes left in a verse.
const RESIDUE = /[<>\\|]|&(?:[a-z]+|#x?[0-9a-f]+);|strong=|lemma=/i;

const read = (name: string): string => readFileSync(FIXTURES + name, "utf8");

function bibleOf(result: BibleImportResult): BibleVersion {
  if ("error" in result) throw result.error;
  return result.bible;
}

const cache = new Map<string, BibleImportResult>();
function fixture(name: string): BibleImportResult {
  let result = cache.get(name);
  if (!result) cache.set(name, (result = importBibleFile(name, read(name))));
  return result;
}

const webNames = readdirSync(`${FIXTURES}eng-web`).sort();
const webFolder = (): BibleImportResult =>
  importBibleFiles(webNames.map((name) => ({ name, text: read(`eng-web/${name}`) })));

const verseAt = (bible: BibleVersion, id: string, c: number, v: number) =>
  bible.books[id]?.[c - 1]?.[v - 1];

const allTexts = (bible: BibleVersion): string[] =>
  Object.values(bible.books).flatMap((chapters) => chapters.flat().filter(Boolean));

describe("excerpts of real Bible files", () => {
  it.each([
    ["fra-lsg1910.excerpt.zefania.xml", "zefania", "FREN", 222, "Gen Ruth Ps Matt John 1Cor Rev"],
    ["eng-kjv.excerpt.zefania.xml", "zefania", "KJV", 137, "Gen Ps Matt John 1Cor Rev"],
    [
      "fra-ostervald1877.excerpt.zefania.xml",
      "zefania",
      "BO1877",
      // Matt 11 has 29 verse elements in this file.
      229,
      "Gen 1Sam 2Sam Ps Mal Matt John 1Cor Rev",
    ],
    ["eng-us-oeb.excerpt.osis.xml", "osis", "OEB", 64, "Ruth Ps John"],
    ["hbo-wlc-ruth.excerpt.osis.xml", "osis", "OSHB", 8, "Ruth"],
    ["spa-rv1858-nt.excerpt.beblia.xml", "xml", "SRVN1858", 61, "John Phlm"],
  ])("%s reads as %s, code %s, %i verses in %s", (name, format, code, verses, books) => {
    const result = fixture(name);
    expect("bible" in result && result.format).toBe(format);
    const bible = bibleOf(result);
    expect([bible.code, countVerses(bible), Object.keys(bible.books).join(" ")]).toEqual([
      code,
      verses,
      books,
    ]);
    expect(allTexts(bible).filter((text) => RESIDUE.test(text))).toEqual([]);
  });

  it.each([
    ["fra-lsg1910.excerpt.zefania.xml", "John", 3, 16, /^Car Dieu a tant aimé le monde/],
    // The Psalm title is a CAPTION beside the verses, not part of verse 1.
    ["eng-kjv.excerpt.zefania.xml", "Ps", 23, 1, /^The LORD is my shepherd; I shall not want\.$/],
    // 1 and 2 Samuel share bnumber 10, Malachi and Matthew 40: the books stay apart.
    ["fra-ostervald1877.excerpt.zefania.xml", "1Sam", 1, 1, /^Il y avait un homme de Ramathajim/],
    ["fra-ostervald1877.excerpt.zefania.xml", "2Sam", 1, 1, /^Après que Saül fut mort/],
    ["fra-ostervald1877.excerpt.zefania.xml", "Mal", 1, 1, /^Reproches faits de la part/],
    ["fra-ostervald1877.excerpt.zefania.xml", "Matt", 11, 29, /humble de cœur/],
    // A superscript note call is left out of the verse.
    [
      "fra-ostervald1877.excerpt.zefania.xml",
      "Gen",
      22,
      23,
      /^Et Béthuë a engendré Rébecca\. Milca/,
    ],
    ["eng-us-oeb.excerpt.osis.xml", "Ps", 23, 1, /^The Lord is my shepherd: I am never in need\.$/],
    // Morphemes joined (no "/"), ending with the sof pasuq.
    ["hbo-wlc-ruth.excerpt.osis.xml", "Ruth", 1, 1, /^וַיְהִ[^/]* בָנָֽיו׃$/],
    ["epo-esperanto1926.excerpt.thiagobodruk.json", "Judg", 1, 1, /^Post la morto de Josuo/],
    ["spa-rv1858-nt.excerpt.beblia.xml", "John", 3, 16, /^Porque de tal manera amó Dios/],
  ])("%s: %s %i:%i", (name, id, c, v, text) => {
    expect(verseAt(bibleOf(fixture(name)), id, c, v)).toMatch(text);
  });

  it("reads a USFM folder chosen as one set of files into one version", () => {
    const result = webFolder();
    const bible = bibleOf(result);
    expect([bible.code, Object.keys(bible.books).join(" ")]).toEqual([
      "WEB",
      "Ruth Obad Phlm 3John Jude",
    ]);
    expect("bible" in result && result.warnings).toEqual([
      "3 fichiers ignorés : livres non pris en charge",
    ]);
    expect(verseAt(bible, "Ruth", 1, 16)).toMatch(/^Ruth said, “Don’t urge me to leave you/);
    expect(allTexts(bible).filter((text) => RESIDUE.test(text))).toEqual([]);
  });

  it("finds the printed ligature when the operator types it out, and marks it", () => {
    const ostervald = bibleOf(fixture("fra-ostervald1877.excerpt.zefania.xml"));
    const hit = searchVerses(ostervald, "humble coeur")[0];
    expect(`${hit.bookId} ${hit.chapter}:${hit.verse}`).toBe("Matt 11:29");
    const marked = highlightMatches(hit.text, "humble coeur").filter((run) => run.hit);
    expect(marked.map((run) => run.text)).toEqual(["humble", "cœur"]);
    // The file that spells "coeur" is found by the ligature, both ways.
    const lsg = bibleOf(fixture("fra-lsg1910.excerpt.zefania.xml"));
    expect(
      searchVerses(lsg, "humble cœur").map((v) => `${v.bookId} ${v.chapter}:${v.verse}`),
    ).toEqual(["Matt 11:29"]);
  });
});
