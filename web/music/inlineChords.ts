// Lyric lines with chords written inside them in brackets ("Swing [D]low, sweet [G]chariot"):
// the lines as projected and the chords beside them. Only brackets holding a chord move out, so
// "[x2]" or "[Refrain]" stay text; a line left with chords only is a musicians' line, not lyrics.

import type { SlideChord } from "../sync/liveState";
import { parseChord, type Notation } from "./chordName";

const BRACKETED = /\[([^\]\n]*)\]/g;

export type ChordedLines = { lines: string[]; chords: SlideChord[] };

export function hasInlineChords(
  lines: readonly string[],
  notation: Notation = "standard",
): boolean {
  // Every stored song line passes here as the library opens: most hold no bracket at all.
  return lines.some(
    (line) =>
      line.includes("[") && [...line.matchAll(BRACKETED)].some((m) => parseChord(m[1], notation)),
  );
}

/** One line without its bracketed chords, as typed (spaces kept), and where they were. */
export function unbracketLine(
  line: string,
  notation: Notation = "standard",
): { text: string; chords: { at: number; chord: string }[] } {
  const chords: { at: number; chord: string }[] = [];
  let text = "";
  let last = 0;
  for (const m of line.matchAll(BRACKETED)) {
    if (!parseChord(m[1], notation)) continue;
    text += line.slice(last, m.index);
    chords.push({ at: text.length, chord: m[1].trim() });
    last = m.index + m[0].length;
  }
  return { text: text + line.slice(last), chords };
}

export function splitInlineChords(
  lines: readonly string[],
  notation: Notation = "standard",
): ChordedLines {
  const out: ChordedLines = { lines: [], chords: [] };
  for (const line of lines) {
    const { text: plain, chords: found } = unbracketLine(line, notation);
    const indent = plain.length - plain.trimStart().length;
    const text = plain.trim();
    if (!text && found.length) continue;
    const index = out.lines.length;
    out.lines.push(text);
    for (const { at, chord } of found)
      out.chords.push({ line: index, at: Math.min(Math.max(0, at - indent), text.length), chord });
  }
  return out;
}
