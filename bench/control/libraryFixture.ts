// Bundled by run.mjs: a realistic library for the control-room benchmark. Songs are made of the
// stanzas of the hymn fixtures, cut as the paste dialog cuts them, 6 to 40 slides each.

import { bibleBooks } from "../../web/control/bible/bibleBooks";
import type { BibleVersion } from "../../web/control/bible/bibleVersion";
import { parseSongText } from "../../web/control/library/parseSongText";
import type { Item, Programme } from "../../web/control/library/records";
import {
  amazingGraceHeadings,
  amazingGraceNumbered,
  aToiLaGloireHeadings,
  aToiLaGloirePlain,
  blessedAssurance,
} from "../../web/control/library/testing/hymnTexts";
import { seededRandom } from "../../web/control/room/testing/seededRandom";

const MIN_SLIDES = 6;
const MAX_SLIDES = 40;

const stanzas = [
  amazingGraceHeadings,
  amazingGraceNumbered,
  aToiLaGloireHeadings,
  aToiLaGloirePlain,
  blessedAssurance,
].flatMap((text) => parseSongText(text).slides);

const words = stanzas
  .flatMap((s) => s.lines.join(" ").split(/[\s,;:!?.]+/))
  .filter((w) => w.length > 3);

export type BenchLibrary = {
  items: Item[];
  programme: Programme;
  /** Two songs of 40 slides, titled so that one search lists both. */
  fortySlideTitles: [string, string];
};

export function generateLibrary(
  count: number,
  programmeLength: number,
): BenchLibrary {
  // Deterministic, so every run measures the same library.
  const next = seededRandom(7);
  const pick = <T>(list: readonly T[]) =>
    list[Math.floor(next() * list.length)];
  const now = Date.now();
  const fortySlideTitles: [string, string] = [
    "Cantique quarante A",
    "Cantique quarante B",
  ];
  const items: Item[] = [];
  for (let i = 0; i < count; i++) {
    const forty = i < 2;
    const slideCount = forty
      ? MAX_SLIDES
      : MIN_SLIDES + Math.floor(next() * (MAX_SLIDES - MIN_SLIDES + 1));
    const first = pick(words);
    const title = forty
      ? fortySlideTitles[i]
      : `${first[0].toUpperCase()}${first.slice(1)} ${pick(words)} ${pick(words)} ${i}`;
    items.push({
      id: `bench-song-${i}`,
      kind: "song",
      title,
      slides: Array.from({ length: slideCount }, (_, k) => {
        const stanza = pick(stanzas);
        return {
          id: `bench-song-${i}-slide-${k}`,
          kind: "song" as const,
          section: stanza.section,
          label: stanza.label,
          text: { lines: stanza.lines },
        };
      }),
      createdAt: now,
      updatedAt: now,
    });
  }
  const programme: Programme = {
    id: "main",
    name: "Culte du dimanche",
    itemIds: items.slice(2, 2 + programmeLength).map((item) => item.id),
    updatedAt: now,
  };
  return { items, programme, fortySlideTitles };
}

/** Chapters per book and verses per chapter: about the 31,000 verses of a whole Bible. */
const BIBLE_CHAPTERS = 18;
const BIBLE_VERSES = 26;
const VERSE_WORDS = 24;

/** A whole Bible's worth of verses made of the hymns' words, installed under `code`. */
export function generateBible(code: string): BibleVersion {
  const next = seededRandom(11);
  const pick = () => words[Math.floor(next() * words.length)];
  const books = Object.fromEntries(
    bibleBooks.map((book) => [
      book.id,
      Array.from({ length: BIBLE_CHAPTERS }, () =>
        Array.from({ length: BIBLE_VERSES }, () =>
          Array.from({ length: VERSE_WORDS }, pick).join(" "),
        ),
      ),
    ]),
  );
  return {
    code,
    name: `Version de banc ${code}`,
    lang: "fr",
    source: "Banc d’essai",
    books,
  };
}
