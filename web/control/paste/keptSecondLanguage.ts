// Editing a bilingual song as text in one language: the text carries the first language only, so
// each section keeps the second language it had. A section edited into as many slides as before
// keeps each slide's second language as it was; one cut differently has its second language cut
// again over its new slides. Nothing of the second language is lost unless its section is.

import { alternatesLanguages } from "../library/itemToLyricsText";
import { inParts, stripPartSuffix } from "../library/parseSongText";
import type { Item } from "../library/records";
import { runsOf } from "../library/songOrder";
import type { PastedSlide } from "./pasteResult";

type Run<S> = { label: string; slides: S[] };

function labelledRuns<S extends { label: string }>(slides: readonly S[]): Run<S>[] {
  return runsOf(slides).map((run) => ({ label: stripPartSuffix(run[0].label), slides: run }));
}

const hasText = (lines: readonly string[] | undefined) => !!lines?.some((l) => l.trim() !== "");

/** The song has a second language that its text, read in one language, does not carry. */
export function keepsSecondLanguage(item: Pick<Item, "slides">): boolean {
  return item.slides.some((s) => hasText(s.secondary?.lines)) && !alternatesLanguages(item);
}

/**
 * The parsed slides with the edited song's second language, section by section: the n-th section
 * of a label takes the n-th of that label before (a refrain sung once more takes the first's);
 * a section whose label is new takes the one at its place if that one's label is gone (renamed).
 */
export function withKeptSecondLanguage(
  slides: readonly PastedSlide[],
  item: Pick<Item, "slides">,
): PastedSlide[] {
  const before = labelledRuns(item.slides);
  const after = labelledRuns(slides);
  const labelsAfter = new Set(after.map((r) => r.label));
  const seen = new Map<string, number>();
  return after.flatMap((run, index) => {
    const n = seen.get(run.label) ?? 0;
    seen.set(run.label, n + 1);
    const same = before.filter((r) => r.label === run.label);
    const renamed =
      before[index] && !labelsAfter.has(before[index].label) ? before[index] : undefined;
    const old = same[n] ?? same[0] ?? renamed;
    if (!old) return run.slides;
    const seconds =
      old.slides.length === run.slides.length
        ? old.slides.map((s) => s.secondary?.lines ?? [])
        : inParts(
            old.slides.flatMap((s) => s.secondary?.lines ?? []),
            run.slides.length,
          );
    return run.slides.map((slide, i) => {
      const { secondary: _typed, ...rest } = slide;
      return hasText(seconds[i]) ? { ...rest, secondary: seconds[i] } : rest;
    });
  });
}
