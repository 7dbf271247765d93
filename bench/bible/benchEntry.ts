// Bundled by run.mjs and run both in Node and in Chromium: times the Bible importers on real
// files and the verse search, the latter against a plain scan that folds every verse in full.

import { bibleBooks } from "../../web/control/bible/bibleBooks";
import { countVerses, type BibleVersion } from "../../web/control/bible/bibleVersion";
import { foldForSearch, queryWords } from "../../web/control/bible/foldText";
import { importBibleFiles } from "../../web/control/bible/import/importBibleFile";
import type { PassageVerse } from "../../web/control/bible/passage";
import { searchVerses } from "../../web/control/bible/searchVerses";

const imported = new Map<string, BibleVersion>();

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function timed<T>(run: () => T, runs: number): { ms: number; value: T } {
  let value = run(); // warm-up
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    value = run();
    times.push(performance.now() - start);
  }
  return { ms: median(times), value };
}

function importTexts(fileName: string, texts: string[]): { bible: BibleVersion; format: string } {
  const name = (i: number) => (texts.length === 1 ? fileName : `${i}-${fileName}`);
  const result = importBibleFiles(texts.map((text, i) => ({ name: name(i), text })));
  if ("error" in result) throw result.error;
  return result;
}

/** Median time to import one file (or, for a USFM set, all its books into one version). */
export function timeImport(key: string, fileName: string, texts: string[], runs: number) {
  const { ms, value } = timed(() => importTexts(fileName, texts), runs);
  imported.set(key, value.bible);
  return { ms, format: value.format, verses: countVerses(value.bible) };
}

/** The search as its definition reads: every verse folded in full, then each word looked for. */
function plainScan(version: BibleVersion, query: string, limit: number): PassageVerse[] {
  const words = queryWords(query);
  const found: PassageVerse[] = [];
  if (words.length === 0) return found;
  for (const { id: bookId } of bibleBooks) {
    const chapters = version.books[bookId] ?? [];
    for (let c = 0; c < chapters.length; c++) {
      for (let v = 0; v < chapters[c].length; v++) {
        const text = chapters[c][v];
        if (!text) continue;
        const folded = foldForSearch(text);
        if (!words.every((word) => folded.includes(word))) continue;
        found.push({ bookId, chapter: c + 1, verse: v + 1, text });
        if (found.length >= limit) return found;
      }
    }
  }
  return found;
}

const SEARCH_LIMIT = 200;

export function timeSearch(key: string, query: string, runs: number) {
  const version = imported.get(key);
  if (!version) throw new Error(`${key} was not imported`);
  const fast = timed(() => searchVerses(version, query, SEARCH_LIMIT), runs);
  const plain = timed(() => plainScan(version, query, SEARCH_LIMIT), Math.max(3, runs >> 2));
  const identical = JSON.stringify(fast.value) === JSON.stringify(plain.value);
  return { ms: fast.ms, plainMs: plain.ms, hits: fast.value.length, identical };
}
