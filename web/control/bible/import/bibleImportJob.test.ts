import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { countVerses } from "../bibleVersion";
import { runBibleImport, type BibleImportMessage } from "./bibleImportJob";

const FIXTURES = new URL("./fixtures/", import.meta.url).pathname;
const fixture = (name: string): string => readFileSync(FIXTURES + name, "utf8");
const PNG_HEADER = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]);

async function run(files: File[], overrides = {}) {
  const messages: BibleImportMessage[] = [];
  const outcome = await runBibleImport(files, overrides, (m) => messages.push(m));
  const percents = messages.flatMap((m) => (m.type === "progress" ? [m.percent] : []));
  return { outcome, percents, last: messages.at(-1) };
}

describe("runBibleImport", () => {
  it("tells its progress in whole percents, then the outcome last", async () => {
    // About 400 KB of Zefania: several progress steps.
    const excerpt = fixture("fra-lsg1910.excerpt.zefania.xml");
    const books = excerpt.slice(excerpt.indexOf("<BIBLEBOOK"), excerpt.lastIndexOf("</XMLBIBLE>"));
    const big = excerpt.replace(books, books.repeat(10));
    const { outcome, percents, last } = await run([new File([big], "lsg.xml")], { code: "lsg" });
    expect(outcome).toMatchObject({ ok: true, format: "zefania", warnings: [] });
    expect(outcome.ok && [outcome.bible.code, countVerses(outcome.bible)]).toEqual(["LSG", 222]);
    expect(percents[0]).toBe(0);
    expect(percents.at(-1)).toBe(100);
    expect(percents.length).toBeGreaterThan(3);
    expect(percents.every((p, i) => i === 0 || p > percents[i - 1])).toBe(true);
    expect(last).toEqual({ type: "outcome", outcome });
  });

  it("reads several files as one choice", async () => {
    const names = ["09-RUTeng-web.usfm", "56-PS2eng-web.usfm", "87-PHMeng-web.usfm"];
    const files = names.map((n) => new File([fixture(`eng-web/${n}`)], n));
    const { outcome } = await run(files, { code: "WEB" });
    expect(outcome.ok && [Object.keys(outcome.bible.books), outcome.warnings]).toEqual([
      ["Ruth", "Phlm"],
      ["1 fichier ignoré : livre non pris en charge"],
    ]);
  });

  it.each([
    {
      note: "a picture",
      file: new File([PNG_HEADER], "fond.png"),
      message: "Import impossible : Format non reconnu (JSON, XML Zefania/OSIS, USFM attendus).",
    },
    {
      note: "a Zefania file cut short before its first verse",
      file: new File([fixture("fra-lsg1910.excerpt.zefania.xml").slice(0, 1200)], "lsg.xml"),
      message: "Import impossible : Aucun verset trouvé dans ce fichier.",
    },
    {
      note: "a JSON file cut short",
      file: new File(['{"code": "X", "books": {"Gen": [["a"'], "x.json"),
      message: expect.stringMatching(/^Import impossible : .*JSON/),
    },
  ])("fails with the toast's wording on $note", async ({ file, message }) => {
    const { outcome, percents } = await run([file]);
    expect(outcome).toEqual({ ok: false, message });
    expect(percents).not.toContain(100);
  });
});
