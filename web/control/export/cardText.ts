// Fits the verse text of a card into its box: the largest size, in steps of 2, whose wrapped
// lines fit the height; below the smallest size the text is allowed to run long.
import { wrapToWidth } from "./wrapToWidth";

/** Width of a text at a font size, in canvas pixels. */
export type SizedMeasure = (text: string, size: number) => number;

export type FitRequest = {
  text: string;
  width: number;
  heightLimit: number;
  startSize: number;
  minSize: number;
  lineHeight: number;
};

export type FitResult = { size: number; lines: string[] };

const SIZE_STEP = 2;

export function wrapCardText(text: string, width: number, size: number, measure: SizedMeasure) {
  return wrapToWidth(text, width, (t) => measure(t, size));
}

export function fitCardText(request: FitRequest, measure: SizedMeasure): FitResult {
  const { text, width, heightLimit, startSize, minSize, lineHeight } = request;
  for (let size = startSize; size >= minSize; size -= SIZE_STEP) {
    const lines = wrapCardText(text, width, size, measure);
    if (lines.length * size * lineHeight <= heightLimit) return { size, lines };
  }
  return { size: minSize, lines: wrapCardText(text, width, minSize, measure) };
}
