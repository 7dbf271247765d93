// Numbered chapter and verse elements holding the verse text, as Zefania and plain XML write them.

import type { BibleBook } from "../bibleBooks";
import { addVerse, type BibleBooks } from "../bibleVersion";

export type VerseCollector = {
  startChapter(number: string | undefined): void;
  startVerse(number: string | undefined): void;
  /** Stores the verse in the book, when there is one and the text is not blank. */
  endVerse(book: BibleBook | undefined): void;
  /** Text counts only inside a verse. */
  addText(piece: string): void;
};

export function verseCollector(books: BibleBooks): VerseCollector {
  let chapter = 0;
  let verse = 0;
  let text = "";
  return {
    startChapter(number) {
      chapter = Number(number);
    },
    startVerse(number) {
      verse = Number(number) || 0;
      text = "";
    },
    endVerse(book) {
      if (book && text.trim() !== "") addVerse(books, book.id, chapter, verse, text);
      verse = 0;
      text = "";
    },
    addText(piece) {
      if (verse !== 0) text += piece;
    },
  };
}
