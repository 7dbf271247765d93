// A song as a chord sheet lays it out: each section once, in the order first sung, its lines with
// the chords as the band plays them (transpose and capo applied), and where each chord falls
// over its line once widths are measured.
import { musicLabel, playedChords, songKey } from "../../music/songMusic";
import type { SlideChord } from "../../sync/liveState";
import { stripPartSuffix } from "../library/parseSongText";
import type { Item } from "../library/records";

export type SheetLine = { lyric: string; chords: Omit<SlideChord, "line">[] };
export type SheetSection = { heading: string; lines: SheetLine[] };
export type ChordSheet = { title: string; key?: string; sections: SheetSection[] };

export function chordSheet(item: Pick<Item, "title" | "slides" | "music">): ChordSheet {
  const firstChord = item.slides.find((s) => s.text.chords?.length)?.text.chords?.[0]?.chord;
  const key = songKey(item.music, firstChord);
  const sections: SheetSection[] = [];
  const printed = new Set<string>();
  let open: SheetSection | undefined;
  let openLabel: string | undefined;
  for (const slide of item.slides) {
    const label = stripPartSuffix(slide.label);
    // A part of the section just printed continues it; a section sung again is not reprinted.
    if (label !== openLabel) {
      openLabel = label;
      open = printed.has(label) ? undefined : { heading: label, lines: [] };
      printed.add(label);
      if (open) sections.push(open);
    }
    if (!open) continue;
    const chords = playedChords(slide.text.chords ?? [], item.music, key);
    slide.text.lines.forEach((lyric, i) => {
      const own = chords.filter((c) => c.line === i).map(({ at, chord }) => ({ at, chord }));
      open!.lines.push({ lyric, chords: own });
    });
  }
  const label = musicLabel(item.music, firstChord);
  return label ? { title: item.title, key: label, sections } : { title: item.title, sections };
}

/**
 * Left edges of a line's chords: over the letter each sits on, pushed right when the chord before
 * would run into it (`gap` apart), as players read a sheet.
 */
export function chordPositions(
  line: SheetLine,
  lyricWidth: (text: string) => number,
  chordWidth: (chord: string) => number,
  gap: number,
): number[] {
  let end = -Infinity;
  return line.chords.map(({ at, chord }) => {
    const x = Math.max(lyricWidth(line.lyric.slice(0, at)), end + gap);
    end = x + chordWidth(chord);
    return x;
  });
}

export function hasChords(item: Pick<Item, "slides">): boolean {
  return item.slides.some((s) => s.text.chords?.length);
}
