// Chords kept beside a section's lines for musicians, in the two ways files write them: in
// brackets inside the lyric line ("Swing [D]low") or on a chord line above it. Positions are
// characters of the line as projected: blank lines dropped, leading space trimmed; a line whose
// inner spacing the builder changes keeps no chords rather than wrong ones.

import { cleanLines, type SectionChord } from "./songRecord";

const BRACKETED = /\[([^\]]*)\]/g;

/** The chords of bracketed lines, by the index of the raw line. */
export function bracketedChords(lines: readonly string[]): SectionChord[] {
  const chords: SectionChord[] = [];
  const plain = lines.map((line, index) => {
    let removed = 0;
    for (const m of line.matchAll(BRACKETED)) {
      if (m[1].trim()) chords.push({ line: index, at: m.index - removed, chord: m[1].trim() });
      removed += m[0].length;
    }
    return line.replace(BRACKETED, "");
  });
  return keptChords(plain, chords);
}

/** The chords of a chord line over the lyric line below it. */
export function chordsAbove(chordLine: string, lyric: string, line: number): SectionChord[] {
  const indent = lyric.length - lyric.trimStart().length;
  return [...chordLine.matchAll(/\S+/g)].map((m) => ({
    line,
    at: Math.max(0, m.index - indent),
    chord: m[0],
  }));
}

/**
 * Chords given by raw line (positions from the line's first letter) moved onto the lines the
 * builder keeps (`cleanLines`): blank lines drop out, a line with runs of spaces inside keeps none.
 */
export function keptChords(
  raw: readonly string[],
  chords: readonly SectionChord[],
): SectionChord[] {
  const kept: SectionChord[] = [];
  let index = 0;
  const cleanIndex = raw.map((line) => {
    if (!line.trim()) return -1;
    const exact = cleanLines([line])[0] === line.trim();
    return exact ? index++ : (index++, -1);
  });
  for (const chord of chords) {
    const line = cleanIndex[chord.line];
    if (line !== undefined && line >= 0) kept.push({ ...chord, line });
  }
  return kept;
}

/**
 * Lines with chords at positions of the raw text moved onto the lines as projected: runs of
 * spaces become one, each line is trimmed and blank lines drop out, and every chord follows the
 * character it sat over.
 */
export function placeOnCleanLines(
  raw: readonly string[],
  chords: readonly SectionChord[],
): { lines: string[]; chords: SectionChord[] } {
  const lines: string[] = [];
  const placed: SectionChord[] = [];
  raw.forEach((line, index) => {
    const clean = line.replace(/\s+/g, " ").trim();
    if (!clean) return;
    // Where each raw character lands in the clean line.
    const lead = line.length - line.trimStart().length;
    const map: number[] = [];
    let out = 0;
    for (let i = 0; i <= line.length; i++) {
      map.push(Math.min(out, clean.length));
      if (i >= lead && i < line.length && !(/\s/.test(line[i]) && /\s/.test(line[i + 1] ?? "")))
        out++;
    }
    for (const chord of chords)
      if (chord.line === index)
        placed.push({
          line: lines.length,
          at: map[Math.min(chord.at, line.length)],
          chord: chord.chord,
        });
    lines.push(clean);
  });
  return { lines, chords: placed };
}
