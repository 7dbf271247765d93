// The slideshow's font sizes: the projector's fit rules on the projector's text boxes (see
// render/SlideView and render/ScriptureView), so a slide wraps into the same lines in both. A
// test compares the two for every layout.
import type { Slide, SlideText } from "../../sync/liveState";
import { fitFontSize, fitScriptureSize } from "../../render/fitText";

/** The song text area: the stage less 140 on each side and a margin above and below. */
export const SONG_SIDE = 140;
const SONG_WIDTH = 1600;
const SONG_HEIGHT = 820;
export const SONG_LINE_HEIGHT = 1.22;

export function songFontSize(slide: Slide): number {
  return fitFontSize(slide.text.lines, SONG_WIDTH, SONG_HEIGHT);
}

export type ScriptureLayout = "split" | "stacked" | "single";

/** Width, height and starting size of the box a passage is fitted to, by layout. */
const scriptureBoxes: Record<ScriptureLayout, readonly [number, number, number]> = {
  split: [760, 700, 72],
  stacked: [1560, 380, 64],
  single: [1560, 680, 84],
};

export type ScriptureFit = {
  layout: ScriptureLayout;
  size: number;
  /** The second translation, when it has lines to show. */
  secondary: SlideText | null;
};

/** Both translations of a pair share the size that fits the longer one. */
export function scriptureFit(slide: Slide): ScriptureFit {
  const secondary = slide.secondary?.lines.length ? slide.secondary : null;
  const layout = !secondary ? "single" : slide.dualLayout === "split" ? "split" : "stacked";
  const [width, height, start] = scriptureBoxes[layout];
  const texts = secondary ? [slide.text, secondary] : [slide.text];
  const size = Math.min(...texts.map((t) => fitScriptureSize(t, width, height, start)));
  return { layout, size, secondary };
}
