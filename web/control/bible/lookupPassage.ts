// From typed input to scripture slides, choosing the versions; every failure is a message.

import type { DualLayout, Slide } from "../../sync/liveState";
import type { BibleReference } from "./bibleReference";
import type { BibleVersion } from "./bibleVersion";
import { parseReference } from "./parseReference";
import { extractPassage, type PassageVerse } from "./passage";
import { passageToSlides } from "./passageToSlides";
import { formatReference } from "./referenceText";

export type PassageLookup =
  { slides: Slide[]; ref: BibleReference; title: string } | { error: string };

export type LookupOptions = {
  secondaryCode?: string;
  layout?: DualLayout;
  groupChars?: number;
  makeId?: () => string;
};

const DEMO_SOURCE_PREFIX = "Démo";

/** A range whose end comes before its start ("Jn 3:18-16", "Jn 4:2-3:16"). */
function reversed(ref: BibleReference): boolean {
  if (ref.verseStart === undefined || ref.verseEnd === undefined) return false;
  const lastChapter = ref.chapterEnd ?? ref.chapter;
  return (
    lastChapter < ref.chapter || (lastChapter === ref.chapter && ref.verseEnd < ref.verseStart)
  );
}

function turnedRound(ref: BibleReference): BibleReference {
  const lastChapter = ref.chapterEnd ?? ref.chapter;
  return {
    ...ref,
    chapter: lastChapter,
    verseStart: ref.verseEnd,
    verseEnd: ref.verseStart,
    chapterEnd: lastChapter === ref.chapter ? undefined : ref.chapter,
  };
}

/**
 * The verses actually shown, as a reference: a range past a chapter's end ("Gn 1:1-200") is
 * titled by the verses it holds (Genèse 1:1-31). A whole chapter stays as written.
 */
function shownRange(ref: BibleReference, verses: readonly PassageVerse[]): BibleReference {
  const first = verses[0];
  const last = verses[verses.length - 1];
  if (ref.verseStart === undefined || !first || !last) return ref;
  return {
    ...ref,
    chapter: first.chapter,
    verseStart: first.verse,
    verseEnd: last.verse,
    chapterEnd: last.chapter === first.chapter ? undefined : last.chapter,
  };
}

export function lookupPassage(
  input: string,
  versions: readonly BibleVersion[],
  defaultCode: string,
  options: LookupOptions = {},
): PassageLookup {
  const ref = parseReference(
    input,
    versions.map((version) => version.code),
  );
  if (!ref) return { error: `Référence non reconnue : « ${input} »` };
  if (reversed(ref)) {
    return {
      error: `Référence à l'envers : « ${formatReference(ref, "fr")} ». Vouliez-vous dire ${formatReference(turnedRound(ref), "fr")} ?`,
    };
  }
  const byCode = (code: string | undefined): BibleVersion | undefined =>
    code === undefined ? undefined : versions.find((version) => version.code === code);
  const primary = byCode(ref.version) ?? byCode(defaultCode) ?? versions[0];
  if (!primary) return { error: "Aucune Bible installée." };
  const candidate = byCode(options.secondaryCode);
  const secondary = candidate && candidate.code !== primary.code ? candidate : undefined;

  const slides = passageToSlides(primary, ref, {
    groupChars: options.groupChars,
    layout: options.layout,
    secondary,
    makeId: options.makeId,
  });
  if (slides.length === 0) {
    const hint = primary.source.startsWith(DEMO_SOURCE_PREFIX)
      ? " (extraits de démonstration : importez la version complète)"
      : "";
    return { error: `${formatReference(ref, "fr")} n'est pas dans ${primary.code}${hint}.` };
  }
  const versionsShown = secondary ? `${primary.code} + ${secondary.code}` : primary.code;
  const shown = shownRange(ref, extractPassage(primary, ref));
  return {
    slides,
    ref: shown,
    title: `${formatReference(shown, primary.lang)} · ${versionsShown}`,
  };
}
