// Zefania XML: <XMLBIBLE biblename=…><BIBLEBOOK bnumber=… bname=…><CHAPTER cnumber=…>
// <VERS vnumber=…>text</VERS>, with notes and note calls to leave out of the verses.

import { bookByOrder, type BibleBook } from "../bibleBooks";
import type { BibleBooks, BibleVersion } from "../bibleVersion";
import { resolveBook } from "../bookNames";
import { codeFromAbbreviation, newBibleRecord, type BibleOverrides } from "./bibleRecord";
import { scanXml, type ReadProgress } from "./scanXml";
import { verseCollector } from "./verseCollector";

export function readZefania(
  text: string,
  overrides: BibleOverrides = {},
  onProgress?: ReadProgress,
): BibleVersion {
  const bible = newBibleRecord(overrides, "zefania");
  const placeBook = bookPlacer(bible.books);
  const verses = verseCollector(bible.books);
  let book: BibleBook | undefined;
  let noteDepth = 0;
  // The file's own abbreviation (<INFORMATION><identifier>KJV</identifier>), for the code.
  let identifier: string | undefined;
  // Whether each open <STYLE> is a superscript, to know what its closing tag ends.
  const styles: boolean[] = [];

  scanXml(
    text,
    (name, attributes, closing, selfClosing) => {
      if (name === "identifier") {
        identifier = closing || selfClosing ? undefined : "";
      } else if (name === "vers") {
        if (closing || selfClosing) verses.endVerse(book);
        else verses.startVerse(attributes.vnumber);
      } else if (name === "note" || name === "div") {
        if (closing) noteDepth -= 1;
        else if (!selfClosing) noteDepth += 1;
      } else if (name === "style" && !selfClosing) {
        // Superscripts inside verses are note calls ("Béthuë<style fs="super">1</style>").
        const superscript = closing ? styles.pop() : attributes.fs?.toLowerCase() === "super";
        if (!closing) styles.push(superscript === true);
        if (superscript) noteDepth += closing ? -1 : 1;
      } else if (closing) {
        return;
      } else if (name === "xmlbible" && !overrides.name && attributes.biblename) {
        bible.name = attributes.biblename;
      } else if (name === "biblebook") {
        book = placeBook(attributes);
      } else if (name === "chapter") {
        verses.startChapter(attributes.cnumber);
      }
    },
    (piece) => {
      if (identifier !== undefined) {
        identifier += piece;
        if (!overrides.code && !bible.code) bible.code = codeFromAbbreviation(identifier);
      } else if (noteDepth <= 0) verses.addText(piece);
    },
    onProgress,
  );
  return bible;
}

/**
 * Books are placed by `bnumber` (1 to 66), else by name. Some files give a book the number of
 * the one after it, so two books in a row share a number while the number before is absent
 * (1 and 2 Samuel both 10, no 9): the first of them is then moved to that missing number rather
 * than merged verse by verse into the second.
 */
function bookPlacer(books: BibleBooks) {
  const placed = new Set<string>();
  let previousNumber: number | undefined;
  return (attributes: Readonly<Record<string, string>>): BibleBook | undefined => {
    const number = Number(attributes.bnumber);
    const byNumber = bookByOrder(number);
    const book =
      byNumber ?? resolveBook(attributes.bname ?? "") ?? resolveBook(attributes.bsname ?? "");
    if (byNumber) {
      const before = bookByOrder(number - 1);
      if (previousNumber === number && before && !placed.has(before.id)) {
        if (books[byNumber.id]) books[before.id] = books[byNumber.id];
        delete books[byNumber.id];
        placed.add(before.id);
      }
    }
    previousNumber = byNumber ? number : undefined;
    if (book) placed.add(book.id);
    return book;
  };
}
