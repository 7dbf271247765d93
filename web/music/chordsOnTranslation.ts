// A song's chords carried over to its second language, for a band that reads the translation: the
// chords are written over the first language's letters, which the translation does not share, so
// each keeps its place in the verse as a fraction (line and how far along it) and lands on the
// start of the translated word nearest that place. The order of the chords never changes.

import type { SlideChord } from "../sync/liveState";

/** Where each word of `line` starts. */
function wordStarts(line: string): number[] {
  return [...line.matchAll(/\S+/g)].map((m) => m.index);
}

function nearest(starts: readonly number[], x: number): number {
  let best = starts[0] ?? 0;
  for (const s of starts) if (Math.abs(s - x) < Math.abs(best - x)) best = s;
  return best;
}

/**
 * The chords of `first` (its lines and their chords) placed over `second`: line for line when both
 * have as many lines, spread over the translation's lines in proportion otherwise.
 */
export function chordsOnTranslation(
  first: { lines: readonly string[]; chords?: readonly SlideChord[] },
  second: readonly string[],
): SlideChord[] {
  const chords = first.chords ?? [];
  if (!chords.length || !second.length || !first.lines.length) return [];
  const scale = second.length / first.lines.length;
  const placed = chords.map((c) => {
    const length = first.lines[c.line]?.length ?? 0;
    // A chord after the last letter stays on its line.
    const along = length ? Math.min(c.at, length - 1) / length : 0;
    const where = (c.line + along) * scale;
    const line = Math.min(second.length - 1, Math.floor(where));
    const target = second[line];
    return { ...c, line, at: nearest(wordStarts(target), (where - line) * target.length) };
  });
  // Stable by place: chords that land on one word keep their written order.
  return placed
    .map((c, i) => ({ c, i }))
    .sort((a, b) => a.c.line - b.c.line || a.c.at - b.c.at || a.i - b.i)
    .map(({ c }) => c);
}
