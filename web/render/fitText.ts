// Font sizes from character counts (half an em per character) and fixed line heights, so that
// laid-out text never has to be measured.
import type { SlideText } from "../sync/liveState";

export const SONG_MAX_SIZE = 112;
export const SONG_MIN_SIZE = 34;
export const SONG_LINE_HEIGHT = 1.22;
export const SCRIPTURE_START_SIZE = 96;
export const SCRIPTURE_MIN_SIZE = 30;
export const SCRIPTURE_SIZE_STEP = 2;
export const SCRIPTURE_FIT_LINE_HEIGHT = 1.3;
/** Average glyph width as a fraction of the font size. */
const EM_PER_CHAR = 0.5;

/** Length in characters (code points), so an accent or emoji counts once. */
function charCount(text: string): number {
  let n = 0;
  for (const _ of text) n++;
  return n;
}

/** The largest whole size at which `lines` fit `width` × `height`, within [min, max]. */
export function fitFontSize(
  lines: readonly string[],
  width: number,
  height: number,
  max: number = SONG_MAX_SIZE,
  min: number = SONG_MIN_SIZE,
  lineHeight: number = SONG_LINE_HEIGHT,
): number {
  const longest = Math.max(1, ...lines.map(charCount));
  const widthBound = width / (EM_PER_CHAR * longest);
  const heightBound = height / (lineHeight * Math.max(1, lines.length));
  return Math.round(Math.max(min, Math.min(max, widthBound, heightBound)));
}

/** Display lines of `text`: short lines stay whole, longer ones are filled greedily by words. */
export function wrapLines(text: SlideText, maxChars: number): string[] {
  const out: string[] = [];
  for (const line of text.lines) {
    if (charCount(line) <= maxChars) {
      out.push(line);
      continue;
    }
    let current = "";
    for (const word of line.split(" ")) {
      if (current === "") {
        current = word;
      } else if (charCount(current) + 1 + charCount(word) > maxChars) {
        out.push(current);
        current = word;
      } else {
        current = `${current} ${word}`;
      }
    }
    if (current !== "") out.push(current);
  }
  return out;
}

/** The largest even size from `start` down to 30 at which the wrapped passage fits. */
export function fitScriptureSize(
  text: SlideText,
  width: number,
  height: number,
  start: number = SCRIPTURE_START_SIZE,
): number {
  for (let size = start; size >= SCRIPTURE_MIN_SIZE; size -= SCRIPTURE_SIZE_STEP) {
    const maxChars = Math.floor(width / (EM_PER_CHAR * size));
    if (wrapLines(text, maxChars).length * size * SCRIPTURE_FIT_LINE_HEIGHT <= height) return size;
  }
  return SCRIPTURE_MIN_SIZE;
}
