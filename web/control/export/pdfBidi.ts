// Right-to-left lines (Hebrew) in the order the PDF draws them. A PDF places glyphs from left to
// right as given, so each line is reordered to its visual order with the Unicode bidirectional
// algorithm; a PDF reader's text extraction turns it back into reading order.
import bidiFactory from "bidi-js";
import { directionControls } from "./pdfText";

const bidi = bidiFactory();

export type Direction = "ltr" | "rtl";

/** The direction of a paragraph: that of its first strong letter, left to right without one. */
export function paragraphDirection(paragraph: string): Direction {
  const { paragraphs } = bidi.getEmbeddingLevels(paragraph, "auto");
  return (paragraphs[0]?.level ?? 0) % 2 === 1 ? "rtl" : "ltr";
}

/**
 * One line of a paragraph in drawing order: right-to-left runs reversed, their brackets mirrored,
 * direction controls removed. Marks stay before their letter once reversed, where the font's
 * right-to-left marks expect to be drawn.
 */
export function visualLine(line: string, direction: Direction): string {
  if (
    direction === "ltr" &&
    !/[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufeff\u200f\u202b\u202e\u2067]/u.test(line)
  ) {
    return line.replace(directionControls, "");
  }
  const levels = bidi.getEmbeddingLevels(line, direction);
  const chars = line.split("");
  for (const [at, mirror] of bidi.getMirroredCharactersMap(line, levels.levels)) chars[at] = mirror;
  for (const [start, end] of bidi.getReorderSegments(line, levels)) {
    const reversed = chars.slice(start, end + 1).reverse();
    chars.splice(start, reversed.length, ...reversed);
  }
  return chars.join("").replace(directionControls, "");
}
