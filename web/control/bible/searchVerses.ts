// Keyword search over one version: every word, in any order, accents and case ignored.

import { bibleBooks } from "./bibleBooks";
import type { BibleVersion } from "./bibleVersion";
import { queryWords } from "./foldText";
import type { PassageVerse } from "./passage";
import { makeVerseMatcher } from "./verseMatcher";

export const DEFAULT_SEARCH_LIMIT = 200;

/** Verses in canonical order holding every query word; stops at `limit` verses. */
export function searchVerses(
  version: Pick<BibleVersion, "books">,
  query: string,
  limit = DEFAULT_SEARCH_LIMIT,
): PassageVerse[] {
  const words = queryWords(query);
  const found: PassageVerse[] = [];
  if (words.length === 0 || limit <= 0) return found;
  const matches = makeVerseMatcher(words);
  for (const { id: bookId } of bibleBooks) {
    const chapters = version.books[bookId];
    if (!chapters) continue;
    for (let c = 0; c < chapters.length; c++) {
      const verses = chapters[c];
      for (let v = 0; v < verses.length; v++) {
        const text = verses[v];
        if (!text || !matches(text)) continue;
        found.push({ bookId, chapter: c + 1, verse: v + 1, text });
        if (found.length >= limit) return found;
      }
    }
  }
  return found;
}
