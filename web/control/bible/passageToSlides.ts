// Scripture slides for a reference, optionally paired verse by verse with a second version.

import type { DualLayout, Slide, SlideText } from "../../sync/liveState";
import { newId } from "../../sync/newId";
import type { BibleBook } from "./bibleBooks";
import type { BibleReference } from "./bibleReference";
import type { BibleVersion } from "./bibleVersion";
import { extractPassage, groupVerses, joinVerses, type PassageVerse } from "./passage";
import { slideReference } from "./referenceText";

/** Characters per slide when one version is shown; a second version gets one verse per slide. */
export const DEFAULT_GROUP_CHARS = 220;

export type PassageSlideOptions = {
  groupChars?: number;
  secondary?: BibleVersion;
  layout?: DualLayout;
  /** Identifier of each new slide; a fresh random one by default. */
  makeId?: () => string;
};

export function passageToSlides(
  version: BibleVersion,
  reference: BibleReference,
  options: PassageSlideOptions = {},
): Slide[] {
  const { secondary, layout, makeId = newId } = options;
  const budget = options.groupChars ?? (secondary ? 0 : DEFAULT_GROUP_CHARS);
  const { book } = reference;
  return groupVerses(extractPassage(version, reference), budget).map((group) => {
    const first = group[0];
    const last = group[group.length - 1];
    const span = (lang: string): string =>
      slideReference(book.id, first.chapter, first.verse, lang, last.verse);
    const verses = last.verse === first.verse ? `${first.verse}` : `${first.verse}-${last.verse}`;
    const slide: Slide = {
      id: makeId(),
      kind: "scripture",
      section: "scripture",
      // "1 Corinthiens" is written "1Corinthiens" in the short label.
      label: `${book.fr.replace(/^(\d) /, "$1")} ${first.chapter}:${verses}`,
      text: {
        lines: [joinVerses(group, true)],
        reference: span(version.lang),
        version: version.code,
      },
    };
    const paired = secondary ? sameVersesIn(secondary, book, group) : [];
    if (secondary && paired.length > 0) {
      const text: SlideText = {
        lines: [joinVerses(paired, true)],
        reference: span(secondary.lang),
        version: secondary.code,
      };
      slide.secondary = text;
      slide.dualLayout = layout ?? "split";
    }
    return slide;
  });
}

/** The verses of the group that the other version has, verse by verse. */
function sameVersesIn(
  version: BibleVersion,
  book: BibleBook,
  group: readonly PassageVerse[],
): PassageVerse[] {
  return group.flatMap((verse) =>
    extractPassage(version, {
      book,
      chapter: verse.chapter,
      verseStart: verse.verse,
      verseEnd: verse.verse,
    }),
  );
}
