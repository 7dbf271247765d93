// Typed references ("Jn 3:16", "1 Co 13:4-7", "Psaumes 23", "Jn 3:16-18 KJV") into a BibleReference.

import { resolveBook } from "./bookNames";
import type { BibleReference } from "./bibleReference";

// Book (an optional leading 1-3, then the shortest run of non-digits), chapter, then optionally
// a separator and a verse, a dash and a second number, and a separator and a third number.
const REFERENCE_SHAPE =
  /^((?:[123]\s?)?\D+?)\s*(\d+)(?:(?:\s*[:.,]|\s+v\s*|\s+)\s*(\d+)(?:\s*[-–]\s*(\d+)(?:\s*[:.,]\s*(\d+))?)?)?\s*$/i;

export function parseReference(
  input: string,
  installedCodes: readonly string[] = [],
): BibleReference | undefined {
  let text = input.trim().replace(/\s+/g, " ");
  if (text === "") return undefined;

  let version: string | undefined;
  const lastSpace = text.lastIndexOf(" ");
  if (lastSpace >= 0) {
    const lastWord = text.slice(lastSpace + 1).toLowerCase();
    version = installedCodes.find((code) => code.toLowerCase() === lastWord);
    if (version !== undefined) text = text.slice(0, lastSpace).trim();
  }
  const withVersion = (reference: BibleReference): BibleReference =>
    version === undefined ? reference : { ...reference, version };

  const match = REFERENCE_SHAPE.exec(text);
  if (!match) {
    const book = resolveBook(text);
    return book ? withVersion({ book, chapter: 1 }) : undefined;
  }
  const [, bookPart, chapterDigits, first, second, third] = match;
  const book = resolveBook(bookPart);
  const chapter = Number(chapterDigits);
  if (!book || chapter === 0) return undefined;
  if (first === undefined) return withVersion({ book, chapter });

  const verseStart = Number(first);
  if (third !== undefined) {
    return withVersion({
      book,
      chapter,
      verseStart,
      verseEnd: Number(third),
      chapterEnd: Number(second),
    });
  }
  // A reversed range ("Jn 3:18-16") is kept as written: the lookup tells the operator.
  const verseEnd = second === undefined ? verseStart : Number(second);
  return withVersion({ book, chapter, verseStart, verseEnd });
}
