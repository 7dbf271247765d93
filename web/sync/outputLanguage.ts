// What each output shows of a two-language slide (a Bible passage in two versions, a song with a
// second language): the first text, the second, or both. A slide without a second text shows its
// first whatever the choice, so an output never goes blank for it.

import { languageChoices, type LanguageChoice, type LiveState, type Slide } from "./liveState";
import { fieldsOf } from "./fieldReaders";
import { outputKinds } from "./page/rooms";

export function slideInLanguage(slide: Slide, choice: LanguageChoice): Slide {
  const { secondary, dualLayout: _layout, ...single } = slide;
  if (choice === "both" || !secondary?.lines.length) return slide;
  return choice === "primary" ? single : { ...single, text: secondary };
}

/** The record as the output `kind` shows it. */
export function stateInLanguage(state: LiveState, kind: string): LiveState {
  const choice = state.languages?.[kind] ?? "both";
  if (choice === "both") return state;
  return {
    ...state,
    program: state.program && slideInLanguage(state.program, choice),
    next: state.next && slideInLanguage(state.next, choice),
  };
}

/** The outputs' choices from an untrusted record; the outputs left at "both" are not kept. */
export function readLanguages(value: unknown): LiveState["languages"] {
  const f = fieldsOf(value);
  if (!f) return undefined;
  const out: Partial<Record<string, LanguageChoice>> = {};
  for (const kind of outputKinds) {
    const choice = f[kind];
    if (choice !== "both" && languageChoices.includes(choice as LanguageChoice))
      out[kind] = choice as LanguageChoice;
  }
  return Object.keys(out).length ? out : undefined;
}
