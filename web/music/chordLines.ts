// Chords written on a line of their own above the lyrics, aligned by column, as charts are typed:
// turned into bracketed chords inside the lyric line ("[G]Amazing [C]grace"), the one form the
// rest of the paste reads. And the way back, for a song edited as text.

import type { SlideChord } from "../sync/liveState";
import { parseChord, type Notation } from "./chordName";

// Bar lines and repeat marks a chord line may carry beside its chords.
const CHORD_LINE_MARKS = /^(\||\/|-|–|\(?x\d+\)?)$/i;

// What may follow a chord's root on a chord line: quality words, figures and accidentals. Stricter
// than a chord in brackets, so a one-word lyric line ("Alléluia", "Amen") stays a lyric.
const CHORD_LINE_QUALITY =
  /^(?:maj|min|dim|aug|sus|add|alt|omit|no|m|M|[0-9]|[#b♯♭+\-°ø△^()/,.])*$/;

/** A line made only of chords (and bar marks), at least one of them a chord. */
export function isChordLine(line: string, notation: Notation = "standard"): boolean {
  const tokens = line.trim().split(/\s+/).filter(Boolean);
  if (!tokens.length) return false;
  let chords = 0;
  for (const token of tokens) {
    if (CHORD_LINE_QUALITY.test(parseChord(token, notation)?.quality ?? "?")) chords++;
    else if (!CHORD_LINE_MARKS.test(token)) return false;
  }
  return chords > 0;
}

/** The lyric line with each chord of the line above put in brackets at the chord's column. */
export function mergeChordLine(chordLine: string, lyric: string): string {
  let out = lyric;
  const chords = [...chordLine.matchAll(/\S+/g)].filter((m) => parseChord(m[0]));
  for (const m of chords.reverse()) {
    const at = m.index;
    if (at > out.length) out = out.padEnd(at, " ");
    out = `${out.slice(0, at)}[${m[0]}]${out.slice(at)}`;
  }
  return out;
}

/**
 * Pasted lines with every chord line above a lyric line folded into it; a chord line alone (an
 * intro, a bridge played only) is bracketed too, so it never becomes a projected line.
 */
export function foldChordLines(lines: readonly string[]): string[] {
  const out: string[] = [];
  for (let i = 0; i < lines.length; i++) {
    if (!isChordLine(lines[i])) {
      out.push(lines[i]);
      continue;
    }
    const next = lines[i + 1];
    const above = next !== undefined && next.trim() !== "" && !isChordLine(next);
    out.push(mergeChordLine(lines[i], above ? next : ""));
    if (above) i++;
  }
  return out;
}

/** A line written back with its chords in brackets, as the paste reads it again. */
export function withInlineChords(line: string, chords: readonly SlideChord[]): string {
  let out = line;
  for (const c of [...chords].sort((a, b) => b.at - a.at))
    out = `${out.slice(0, c.at)}[${c.chord}]${out.slice(c.at)}`;
  return out;
}
