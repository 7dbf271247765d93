import type { BibleBook } from "./bibleBooks";

/** A parsed reference: a whole chapter, a verse, a range, or a range across chapters. */
export type BibleReference = {
  book: BibleBook;
  chapter: number;
  /** Absent for a whole chapter. */
  verseStart?: number;
  /** Last verse, in `chapterEnd` when present, else in `chapter`. */
  verseEnd?: number;
  /** Present only for a range written across chapters ("Jn 3:16-4:2"). */
  chapterEnd?: number;
  /** Code of an installed version named at the end of the input, spelled as installed. */
  version?: string;
};
