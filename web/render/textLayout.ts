// How an item's text style places a song's or an announcement's text on the stage: a size step
// scales the text (a larger one may use more of the stage, never more than it has), the
// alignment lines it up, and the lower third keeps it low, clear of the picture above.
import type { CSSProperties } from "react";
import type { TextStyle } from "../sync/liveState";
import { fitFontSize, SONG_MAX_SIZE, SONG_MIN_SIZE } from "./fitText";
import { centredColumn } from "./layers";
import { STAGE_WIDTH } from "./stage";

/** Each size step scales the text by this much. */
export const SIZE_STEP_FACTOR = 1.12;
/** The song text area: the stage less 140 on each side and 130 above and below. */
const SONG_WIDTH = 1600;
const SONG_HEIGHT = 820;
/** The text's box is this much wider than the width it is fitted to: glyphs vary. */
const SONG_WIDTH_SLACK = 40;
/** How far larger steps may widen the area: its box then keeps 40 a side. */
const SONG_WIDTH_MAX = 1800;
/** The lower third: text held above this margin, the song area this tall. */
export const LOWER_THIRD_BOTTOM = 90;
const LOWER_THIRD_HEIGHT = 300;

export type TextLayout = {
  scale: number;
  /** The full-stage column holding the text. */
  box: CSSProperties;
};

export function textLayout(style: TextStyle | undefined): TextLayout {
  const align = style?.align ?? "center";
  const lower = style?.position === "lowerThird";
  return {
    scale: SIZE_STEP_FACTOR ** (style?.sizeStep ?? 0),
    box: {
      ...centredColumn,
      bottom: lower ? LOWER_THIRD_BOTTOM : 0,
      justifyContent: lower ? "flex-end" : "center",
      alignItems: align === "left" ? "flex-start" : align === "right" ? "flex-end" : "center",
      textAlign: align,
    },
  };
}

/** A song slide's font size and the side margins its text keeps. */
export function songTextFit(
  lines: readonly string[],
  style: TextStyle | undefined,
): { size: number; side: number } {
  const { scale } = textLayout(style);
  // The largest step keeps the area's height within the stage's (820 × 1.25 < 1080).
  const width = Math.min(SONG_WIDTH * scale, SONG_WIDTH_MAX);
  const height = (style?.position === "lowerThird" ? LOWER_THIRD_HEIGHT : SONG_HEIGHT) * scale;
  const size = fitFontSize(lines, width, height, SONG_MAX_SIZE * scale, SONG_MIN_SIZE * scale);
  return { size, side: Math.round((STAGE_WIDTH - SONG_WIDTH_SLACK - width) / 2) };
}
