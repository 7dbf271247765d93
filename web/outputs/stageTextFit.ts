// The size of the stage display's current text: as large as the projector's fitting allows within
// its area, never so large that a line is cut or runs under the banner or the next box.
import { fitFontSize } from "../render/fitText";

/** Sizes in percent of the window width. */
export const STAGE_TEXT_MAX_VW = 5.6;
/** Below this long lines wrap rather than shrink: the current text stays larger than the next box's. */
export const STAGE_TEXT_FLOOR_VW = 3;
/** A text too tall for its area even wrapped at the floor shrinks down to this, so no word is lost. */
export const STAGE_TEXT_MIN_VW = 1.2;
export const STAGE_TEXT_LINE_HEIGHT = 1.18;
/** Chords above the lyrics: a chord row of 0.6 em at a line height of 1.2, then the lyric line. */
export const STAGE_CHORD_SIZE_EM = 0.6;
export const STAGE_CHORD_ROW_LINE_HEIGHT = 1.2;
export const STAGE_CHORDED_LINE_HEIGHT =
  STAGE_TEXT_LINE_HEIGHT + STAGE_CHORD_SIZE_EM * STAGE_CHORD_ROW_LINE_HEIGHT;
/** The second language's size, and one of its lines' height, in em of the first's size. */
export const SECOND_LANGUAGE_EM = 0.8;
export const SECOND_LANGUAGE_LINE_EM = SECOND_LANGUAGE_EM * STAGE_TEXT_LINE_HEIGHT;
/** The gap above the second language, half of its own em. */
const SECOND_LANGUAGE_GAP_EM = 0.5 * SECOND_LANGUAGE_EM;

/**
 * The mean height of a line, in em, of `first` lines of `lineHeight` followed by `second` lines
 * of the smaller second language: what the size estimate counts each line as.
 */
export function secondLanguageFitLineHeight(
  first: number,
  second: number,
  lineHeight = STAGE_TEXT_LINE_HEIGHT,
): number {
  if (second === 0 || first + second === 0) return lineHeight;
  const total = first * lineHeight + second * SECOND_LANGUAGE_LINE_EM + SECOND_LANGUAGE_GAP_EM;
  return total / (first + second);
}

/**
 * The projector's estimate for `lines` in `width` × `height` px, between the floor and the maximum;
 * `lineHeight` (in em) is taller for lines with chords above them.
 */
export function stageTextStartSize(
  lines: readonly string[],
  width: number,
  height: number,
  vwPx: number,
  lineHeight = STAGE_TEXT_LINE_HEIGHT,
): number {
  return fitFontSize(
    lines,
    width,
    height,
    STAGE_TEXT_MAX_VW * vwPx,
    STAGE_TEXT_FLOOR_VW * vwPx,
    lineHeight,
  );
}

/**
 * The largest whole size from `start` down to `min` for which `fits` holds, by bisection (fitting
 * only gets easier as the size goes down); `min` when none does.
 */
export function largestFitting(
  start: number,
  min: number,
  fits: (size: number) => boolean,
): number {
  const high = Math.floor(start);
  const low = Math.max(1, Math.floor(min));
  if (high <= low || fits(high)) return Math.max(high, low);
  let lo = low; // assumed to fit: nothing smaller is tried
  let hi = high; // known not to fit
  while (hi - lo > 1) {
    const mid = Math.floor((lo + hi) / 2);
    if (fits(mid)) lo = mid;
    else hi = mid;
  }
  return lo;
}
