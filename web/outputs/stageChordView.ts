// What the band's view shows of a chorded song slide under the stage's language choice: the first
// language with its chords, the second under it on "both", or the second alone with the chords
// carried over to it.
import { chordsOnTranslation } from "../music/chordsOnTranslation";
import type { LanguageChoice, Slide, SlideChord } from "../sync/liveState";

export type StageChordView = {
  /** The lines the chords sit over, blank lines kept so the chords' line numbers hold. */
  lines: string[];
  chords: SlideChord[];
  /** The second language under them, without chords, blank lines left out. */
  second: string[];
};

export function stageChordView(slide: Slide, choice: LanguageChoice): StageChordView {
  const translation = slide.secondary?.lines ?? [];
  const translated = translation.some((line) => line.trim() !== "");
  if (choice === "secondary" && translated)
    return {
      lines: translation,
      chords: chordsOnTranslation(slide.text, translation),
      second: [],
    };
  return {
    lines: slide.text.lines,
    chords: slide.text.chords ?? [],
    second: choice === "both" ? translation.filter((line) => line.trim() !== "") : [],
  };
}

// Hebrew, Arabic, Syriac, Thaana and their presentation forms.
const RIGHT_TO_LEFT = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc]/;

/** A line's direction, from its first letter (the chords above it are no part of it). */
export function lineDirection(line: string): "rtl" | "ltr" {
  const letter = /\p{L}/u.exec(line)?.[0];
  return letter && RIGHT_TO_LEFT.test(letter) ? "rtl" : "ltr";
}
