// Plain XML: <bible translation=…><book number=… name=…><chapter number=…><verse number=…>text,
// any grouping elements in between (testaments) ignored.

import { bookByOrder, type BibleBook } from "../bibleBooks";
import type { BibleVersion } from "../bibleVersion";
import { resolveBook } from "../bookNames";
import { newBibleRecord, type BibleOverrides } from "./bibleRecord";
import { scanXml, type ReadProgress } from "./scanXml";
import { verseCollector } from "./verseCollector";

export function readPlainXml(
  text: string,
  overrides: BibleOverrides = {},
  onProgress?: ReadProgress,
): BibleVersion {
  const bible = newBibleRecord(overrides, "xml");
  const verses = verseCollector(bible.books);
  let book: BibleBook | undefined;

  scanXml(
    text,
    (name, attributes, closing, selfClosing) => {
      if (name === "verse") {
        if (closing || selfClosing) verses.endVerse(book);
        else verses.startVerse(attributes.number);
        return;
      }
      if (closing) return;
      if (name === "bible" && !overrides.name && attributes.translation)
        bible.name = attributes.translation;
      else if (name === "book")
        book = bookByOrder(Number(attributes.number)) ?? resolveBook(attributes.name ?? "");
      else if (name === "chapter") verses.startChapter(attributes.number);
    },
    verses.addText,
    onProgress,
  );
  return bible;
}
