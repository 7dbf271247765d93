// The chords of a slide's text from an untrusted record: each must sit on one of the lines, at a
// character of it (an edited, shorter line pulls its chords back to its end), and name something.

import type { SlideChord } from "./liveState";
import { fieldsOf } from "./fieldReaders";

/** A name longer than this is not a chord a musician can read in one glance. */
export const SLIDE_CHORD_MAX_CHARS = 24;

export function readSlideChords(
  value: unknown,
  lines: readonly string[],
): SlideChord[] | undefined {
  if (!Array.isArray(value)) return undefined;
  const chords: SlideChord[] = [];
  for (const entry of value) {
    const f = fieldsOf(entry);
    if (!f || !Number.isInteger(f.line) || !Number.isInteger(f.at)) continue;
    const line = f.line as number;
    const chord = typeof f.chord === "string" ? f.chord.trim() : "";
    if (line < 0 || line >= lines.length || !chord || chord.length > SLIDE_CHORD_MAX_CHARS)
      continue;
    const at = Math.min(Math.max(0, f.at as number), lines[line].length);
    chords.push({ line, at, chord });
  }
  chords.sort((a, b) => a.line - b.line || a.at - b.at);
  return chords.length ? chords : undefined;
}
