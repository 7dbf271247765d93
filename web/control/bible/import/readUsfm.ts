// USFM: one book per text (\id GEN …), chapters \c, verses \v, paragraph and poetry markers
// inside verses; footnotes, cross-references, headings and bookkeeping lines left out.
//
// A note whose closing marker is missing ends at the next verse, chapter or book marker: taken
// literally ("up to its closer"), one lost \f* swallows every verse up to the next footnote's
// closer, hundreds of verses away. Such notes are counted so the import can say so.

import { bibleBooks, type BibleBook } from "../bibleBooks";
import { addVerse, type BibleVersion } from "../bibleVersion";
import { codeFromAbbreviation, newBibleRecord, type BibleOverrides } from "./bibleRecord";
import type { ReadProgress } from "./scanXml";

/** The standard identifiers of the 66 books, in table order; any other book is not imported. */
export const usfmBookCodes = [
  ..."GEN EXO LEV NUM DEU JOS JDG RUT 1SA 2SA 1KI 2KI 1CH 2CH EZR NEH EST JOB PSA PRO".split(" "),
  ..."ECC SNG ISA JER LAM EZK DAN HOS JOL AMO OBA JON MIC NAM HAB ZEP HAG ZEC MAL".split(" "),
  ..."MAT MRK LUK JHN ACT ROM 1CO 2CO GAL EPH PHP COL 1TH 2TH 1TI 2TI TIT PHM HEB JAS".split(" "),
  ..."1PE 2PE 1JN 2JN 3JN JUD REV".split(" "),
] as const;

const booksByCode = new Map<string, BibleBook>(
  usfmBookCodes.map((code, index) => [code, bibleBooks[index]]),
);

// Footnotes and cross-references up to their own closing marker, across lines; an unclosed one
// stops before the next verse, chapter, book or note opening, or at the end of the text.
const NOTE_SPAN = /\\(fe|f|x)\s[\s\S]*?(?:\\\1\*|(?=\s*\\(?:v|c|id|fe|f|x)\s)|$)/g;
const WORD_SPAN = /\\\+?w\s+([^\\|]*)(?:\|[^\\]*)?\\\+?w\*/g;
const CLOSING_MARKER = /\\\+?[a-z]+\d?\*/g;
const MARKER = /\\\+?[a-z]+\d*\s?/g;
const LINE_BREAK = /\r\n?|\n/;
const ID_LINE = /^\s*\\id\s+([0-9A-Z]{3})(.*)$/;
// The rest of an \id line often names the version and its abbreviation: "World English Bible (WEB)".
const VERSION_ABBREVIATION = /\(([A-Za-z0-9]{2,8})\)/;
const CHAPTER_OR_VERSE = /(?=\\[cv]\s)/;
const CHAPTER = /^\\c\s+(\d+)/;
const VERSE = /^\\v\s+(\d+)(?:-\d+)?\s?([\s\S]*)$/;
// Headings, titles and bookkeeping lines: never verse text.
const DROPPED_LINE = /^\s*\\(?:s\d?|ms\d?|mt\d?|mr|h|toc\d?|r|d|sp|cl|ide|rem|sts)(?![a-z])/;

const withoutMarkers = (text: string): string => text.replace(MARKER, " ");

/** What one text gave: its verses went into the version; these are what it left out. */
export type UsfmTextReport = {
  /** Codes of its \id lines that name none of the 66 books, in the order met. */
  unsupportedBooks: string[];
  /** Notes and cross-references without their closing marker. */
  unclosedNotes: number;
  /** Verses it stored (pieces of a verse count once each). */
  verses: number;
};

export type UsfmRead = { bible: BibleVersion; texts: UsfmTextReport[] };

/** All texts into one version, with a report per text; progress is told after each text. */
export function readUsfm(
  texts: readonly string[],
  overrides: BibleOverrides = {},
  onProgress?: ReadProgress,
): UsfmRead {
  const bible = newBibleRecord(overrides, "usfm");
  let charsRead = 0;
  const reports = texts.map((text) => {
    const report = readBook(text, bible);
    charsRead += text.length;
    onProgress?.(charsRead);
    return report;
  });
  return { bible, texts: reports };
}

function withoutNotes(text: string, report: UsfmTextReport): string {
  return text.replace(NOTE_SPAN, (note: string, name: string) => {
    if (!note.endsWith(`\\${name}*`)) report.unclosedNotes += 1;
    return "";
  });
}

function readBook(text: string, bible: BibleVersion): UsfmTextReport {
  const report: UsfmTextReport = { unsupportedBooks: [], unclosedNotes: 0, verses: 0 };
  const cleaned = withoutNotes(text, report).replace(WORD_SPAN, "$1").replace(CLOSING_MARKER, "");
  let book: BibleBook | undefined;
  let chapter = 0;
  let verse = 0;
  let verseText = "";
  const storeVerse = (): void => {
    if (book && chapter && verse && verseText.trim() !== "") {
      addVerse(bible.books, book.id, chapter, verse, verseText);
      report.verses += 1;
    }
    verseText = "";
  };

  for (const line of cleaned.split(LINE_BREAK)) {
    const id = ID_LINE.exec(line);
    if (id) {
      storeVerse();
      if (!bible.code)
        bible.code = codeFromAbbreviation(VERSION_ABBREVIATION.exec(id[2])?.[1] ?? "");
      book = booksByCode.get(id[1]);
      if (!book) report.unsupportedBooks.push(id[1]);
      chapter = 0;
      verse = 0;
      continue;
    }
    for (const piece of line.split(CHAPTER_OR_VERSE)) {
      const chapterMatch = CHAPTER.exec(piece);
      const verseMatch = chapterMatch ? null : VERSE.exec(piece);
      if (chapterMatch) {
        storeVerse();
        chapter = Number(chapterMatch[1]);
        verse = 0;
      } else if (verseMatch) {
        storeVerse();
        verse = Number(verseMatch[1]);
        verseText = withoutMarkers(verseMatch[2]);
      } else if (verse && !DROPPED_LINE.test(piece)) {
        verseText += ` ${withoutMarkers(piece)}`;
      }
    }
  }
  storeVerse();
  return report;
}
