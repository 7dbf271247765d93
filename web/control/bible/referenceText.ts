// How references are written on screen: "Jean 3:16-18", "John 3:16-4:2", "Psaumes 23".

import { bookDisplayName } from "./bookNames";
import type { BibleReference } from "./bibleReference";

export function formatReference(reference: BibleReference, lang = "fr"): string {
  const { book, chapter, verseStart, verseEnd, chapterEnd } = reference;
  const head = `${bookDisplayName(book.id, lang)} ${chapter}`;
  if (verseStart === undefined) return head;
  if (chapterEnd !== undefined && chapterEnd !== chapter) {
    return `${head}:${verseStart}-${chapterEnd}:${verseEnd ?? verseStart}`;
  }
  if (verseEnd !== undefined && verseEnd !== verseStart) return `${head}:${verseStart}-${verseEnd}`;
  return `${head}:${verseStart}`;
}

/** The reference of one slide: a verse, or a run of verses in one chapter. */
export function slideReference(
  bookId: string,
  chapter: number,
  verse: number,
  lang: string,
  lastVerse?: number,
): string {
  const head = `${bookDisplayName(bookId, lang)} ${chapter}:${verse}`;
  return lastVerse !== undefined && lastVerse !== verse ? `${head}-${lastVerse}` : head;
}
