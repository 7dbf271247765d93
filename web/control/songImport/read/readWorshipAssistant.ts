// Worship Assistant CSV exports: a header row naming the columns, one song a row. LYRICS2 holds
// the lyrics under "[1]", "[C]" labels; LYRICS the same words with chord lines ("." first, as
// OpenSong writes them) and no labels; ROADMAP ("1,C,1") the singing order.

import { parseCsv } from "./parseCsv";
import { sectionFromMarker } from "./readEasySlides";
import { chordsAbove, keptChords } from "./sectionChords";
import { SongBuilder, type ImportedSong, type SectionChord } from "./songRecord";

const MARKER = /^\s*\[([^\]]{1,20})\]\s*$/;
const REQUIRED = ["TITLE", "LYRICS"];

export function isWorshipAssistantCsv(text: string): boolean {
  const header = text.slice(0, text.search(/\r?\n/)).toUpperCase().split(",");
  return header.includes("SONGNR") && REQUIRED.every((c) => header.includes(c));
}

type Block = { code?: string; lines: string[]; chords: SectionChord[] };

/** LYRICS2-style text: labelled blocks. */
function labelledBlocks(text: string): Block[] {
  const blocks: Block[] = [];
  for (const line of text.split(/\r\n?|\n/)) {
    const marker = MARKER.exec(line);
    if (marker) blocks.push({ code: marker[1].trim(), lines: [], chords: [] });
    else if (line.trim()) {
      if (!blocks.length) blocks.push({ lines: [], chords: [] });
      blocks[blocks.length - 1].lines.push(line);
    }
  }
  return blocks;
}

/** LYRICS-style text: blocks between blank lines, chord lines over the lyric line after them. */
function chordedBlocks(text: string): Block[] {
  const blocks: Block[] = [{ lines: [], chords: [] }];
  let pending: string | undefined;
  for (const line of text.split(/\r\n?|\n/)) {
    const block = blocks[blocks.length - 1];
    if (!line.trim()) {
      if (block.lines.length) blocks.push({ lines: [], chords: [] });
      continue;
    }
    if (line.startsWith(".")) {
      pending = line.slice(1);
      continue;
    }
    // Lyric lines start with a space that lines them up under the chord line's dot.
    const lyric = line.startsWith(" ") ? line.slice(1) : line;
    if (pending !== undefined) {
      block.chords.push(...chordsAbove(pending, lyric, block.lines.length));
      pending = undefined;
    }
    block.lines.push(lyric);
  }
  return blocks.filter((b) => b.lines.length);
}

function readRow(row: Record<string, string>): ImportedSong {
  const song = new SongBuilder("worshipassistant");
  song.addTitle(row.TITLE ?? "");
  for (const name of (row.AUTHOR ?? "").split(/\s*;\s*/)) {
    const flipped = name.replace(/^([^,]+),\s*(.+)$/, "$2 $1");
    if (flipped.trim()) song.addAuthor(flipped);
  }
  song.copyright = row.COPYRIGHT?.trim() || undefined;
  song.ccli = row.CCLINR?.trim() || undefined;
  const labelled = labelledBlocks(row.LYRICS2 ?? "");
  const chorded = chordedBlocks(row.LYRICS ?? "");
  const blocks = labelled.some((b) => b.code) ? labelled : chorded;
  const byCode = new Map<string, number>();
  const fileOrder: number[] = [];
  blocks.forEach((block, i) => {
    const name = block.code ? sectionFromMarker(block.code) : { section: "verse" as const };
    const index = song.addSection(name, block.lines);
    if (index === undefined) return;
    // The chorded copy is the same words in the same blocks: its chords belong here.
    const twin = chorded[i];
    if (twin && twin.lines.length === song.linesOf(index).length)
      song.setChords(index, keptChords(twin.lines, twin.chords));
    if (block.code) byCode.set(block.code.toLowerCase(), index);
    fileOrder.push(index);
  });
  const named = (row.ROADMAP ?? "").split(/[\s,]+/).flatMap((code) => {
    const index = byCode.get(code.toLowerCase());
    return index === undefined ? [] : [index];
  });
  song.singOrder(named, fileOrder, "keep");
  return song.build();
}

export function readWorshipAssistant(text: string): ImportedSong[] {
  const [header, ...rows] = parseCsv(text);
  const columns = header.map((c) => c.trim().toUpperCase());
  return rows.map((cells) =>
    readRow(Object.fromEntries(columns.map((c, i) => [c, cells[i] ?? ""]))),
  );
}
