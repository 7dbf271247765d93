// The installed Bible record and the two operations every builder of one goes through.

import { bookById } from "./bibleBooks";

/** Chapters by book id: chapter n at index n - 1, verse n at index n - 1; "" is a missing verse. */
export type BibleBooks = Record<string, string[][]>;

export type BibleVersion = {
  /** Unique among installed versions; imported ones are upper case, at most 12 characters. */
  code: string;
  name: string;
  /** A code starting with "fr" shows references in French, anything else in English. */
  lang: string;
  license?: string;
  /** "Démo (extraits)" for the demonstration versions, else the reader's label. */
  source: string;
  books: BibleBooks;
};

export const MAX_CHAPTER_OR_VERSE = 200;

const inRange = (n: number): boolean => Number.isInteger(n) && n >= 1 && n <= MAX_CHAPTER_OR_VERSE;

/**
 * Stores one verse, creating the chapters and verses before it as empty. A second piece for a
 * verse that already has text is joined to it with a space, so readers can feed split verses.
 * Unknown books and numbers outside 1 to 200 are ignored.
 */
export function addVerse(
  books: BibleBooks,
  bookId: string,
  chapter: number,
  verse: number,
  text: string,
): void {
  if (!bookById(bookId) || !inRange(chapter) || !inRange(verse)) return;
  const chapters = (books[bookId] ??= []);
  while (chapters.length < chapter) chapters.push([]);
  const verses = chapters[chapter - 1];
  while (verses.length < verse) verses.push("");
  const piece = text.replace(/\s+/g, " ").trim();
  const held = verses[verse - 1];
  if (held === "") verses[verse - 1] = piece;
  else if (piece !== "") verses[verse - 1] = `${held} ${piece}`;
}

/** The number of verses that have a text, over all books. */
export function countVerses(version: Pick<BibleVersion, "books">): number {
  let count = 0;
  for (const chapters of Object.values(version.books))
    for (const verses of chapters) for (const text of verses) if (text) count += 1;
  return count;
}
