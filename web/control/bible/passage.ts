// The verses of a reference in one version, cut into groups and joined into slide text.

import type { BibleReference } from "./bibleReference";
import type { BibleVersion } from "./bibleVersion";

export type PassageVerse = { bookId: string; chapter: number; verse: number; text: string };

/** The verses of the reference that the version has, in order; missing verses are skipped. */
export function extractPassage(
  version: Pick<BibleVersion, "books">,
  reference: Pick<BibleReference, "book" | "chapter" | "verseStart" | "verseEnd" | "chapterEnd">,
): PassageVerse[] {
  const bookId = reference.book.id;
  const chapters = version.books[bookId];
  if (!chapters) return [];
  const lastChapter = reference.chapterEnd ?? reference.chapter;
  const found: PassageVerse[] = [];
  for (let chapter = reference.chapter; chapter <= lastChapter; chapter++) {
    const verses = chapters[chapter - 1];
    if (!verses) break;
    const first = chapter === reference.chapter ? (reference.verseStart ?? 1) : 1;
    const last =
      chapter === lastChapter && reference.verseEnd !== undefined
        ? Math.min(reference.verseEnd, verses.length)
        : verses.length;
    for (let verse = Math.max(first, 1); verse <= last; verse++) {
      const text = verses[verse - 1];
      if (text) found.push({ bookId, chapter, verse, text });
    }
  }
  return found;
}

/**
 * Consecutive verses of one chapter whose texts add up to at most `budget` characters share a
 * group; a budget of 0 or less gives one verse per group. A longer verse stands alone.
 */
export function groupVerses(verses: readonly PassageVerse[], budget: number): PassageVerse[][] {
  if (budget <= 0) return verses.map((verse) => [verse]);
  const groups: PassageVerse[][] = [];
  let group: PassageVerse[] = [];
  let length = 0;
  for (const verse of verses) {
    const previous = group[group.length - 1];
    const follows =
      previous !== undefined &&
      verse.bookId === previous.bookId &&
      verse.chapter === previous.chapter &&
      verse.verse === previous.verse + 1;
    if (follows && length + verse.text.length <= budget) {
      group.push(verse);
      length += verse.text.length;
    } else {
      if (group.length > 0) groups.push(group);
      group = [verse];
      length = verse.text.length;
    }
  }
  if (group.length > 0) groups.push(group);
  return groups;
}

const SUPERSCRIPT_DIGITS = "⁰¹²³⁴⁵⁶⁷⁸⁹";

export function superscriptNumber(n: number): string {
  return String(n).replace(/\d/g, (digit) => SUPERSCRIPT_DIGITS[Number(digit)]);
}

/** The texts joined by spaces; numbered, each verse of a group of two or more gets "¹⁶ ". */
export function joinVerses(verses: readonly PassageVerse[], numbered: boolean): string {
  const showNumbers = numbered && verses.length > 1;
  return verses
    .map((verse) => (showNumbers ? `${superscriptNumber(verse.verse)} ${verse.text}` : verse.text))
    .join(" ");
}
