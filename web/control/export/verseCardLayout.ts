// Where things go on a verse card, in canvas pixels, from its format alone.
import type { FitRequest } from "./cardText";
import type { VerseCardFormatKey } from "./verseCardFormats";

export type CardGeometry = {
  /** The shorter side; most sizes scale with it. */
  m: number;
  /** Side margin. */
  a: number;
  /** Text width. */
  w: number;
  /** Bottom band. */
  b: number;
  /** Top of the text block. */
  t: number;
  /** Height available to the text block. */
  h: number;
};

export const PRIMARY_LINE_HEIGHT = 1.32;
export const SECONDARY_LINE_HEIGHT = 1.3;
const PRIMARY_MIN_SIZE = 30;
const SECONDARY_MIN_SIZE = 24;

export function cardGeometry(format: VerseCardFormatKey, W: number, H: number): CardGeometry {
  const m = Math.min(W, H);
  const a = Math.round(0.1 * m);
  const b = Math.round(0.1 * H);
  const t = format === "story" ? 0.16 * H : 1.1 * a;
  return { m, a, w: W - 2 * a, b, t, h: H - t - b - 0.6 * a };
}

export function primaryFit(
  format: VerseCardFormatKey,
  g: CardGeometry,
  text: string,
  bilingual: boolean,
): FitRequest {
  return {
    text,
    width: g.w,
    heightLimit: (bilingual ? 0.52 : 0.78) * g.h,
    startSize: format === "landscape" ? 76 : 70,
    minSize: PRIMARY_MIN_SIZE,
    lineHeight: PRIMARY_LINE_HEIGHT,
  };
}

export function secondaryFit(g: CardGeometry, text: string, primarySize: number): FitRequest {
  return {
    text,
    width: g.w,
    heightLimit: 0.3 * g.h,
    startSize: Math.round(0.82 * primarySize),
    minSize: SECONDARY_MIN_SIZE,
    lineHeight: SECONDARY_LINE_HEIGHT,
  };
}
