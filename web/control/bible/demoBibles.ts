// The two small demonstration versions that come with the control room.

import { addVerse, type BibleBooks, type BibleVersion } from "./bibleVersion";
import { demoPassages, type DemoPassage } from "./demoVerses";

export const DEMO_SOURCE = "Démo (extraits)";
const PUBLIC_DOMAIN = "Domaine public";

function demoBooks(wording: (passage: DemoPassage) => readonly string[]): BibleBooks {
  const books: BibleBooks = {};
  for (const passage of demoPassages) {
    wording(passage).forEach((text, offset) =>
      addVerse(books, passage.bookId, passage.chapter, passage.firstVerse + offset, text),
    );
  }
  return books;
}

export const demoBibles: BibleVersion[] = [
  {
    code: "LSG",
    name: "Louis Segond 1910",
    lang: "fr",
    source: DEMO_SOURCE,
    license: PUBLIC_DOMAIN,
    books: demoBooks((passage) => passage.lsg),
  },
  {
    code: "KJV",
    name: "King James Version",
    lang: "en",
    source: DEMO_SOURCE,
    license: PUBLIC_DOMAIN,
    books: demoBooks((passage) => passage.kjv),
  },
];
