// What the "Sorties" dialog says about where its addresses work, for the page's mode.
import { localApiSummary, type ApiSummary } from "./apiSummary";

export type OutputsWording = {
  /** Shown instead of the buttons that choose the computer running the streaming software. */
  baseNote: string | null;
  apiSummary(base: string): ApiSummary;
};

export const localOutputsWording: OutputsWording = {
  baseNote: null,
  apiSummary: localApiSummary,
};

/** The one place that picks the wording by the page's mode. */
export function outputsWording(): OutputsWording {
  return localOutputsWording;
}
