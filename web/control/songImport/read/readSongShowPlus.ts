// SongShow Plus songs (.sbsong): a run of blocks, each a 4-byte id, a 4-byte length and the data
// (little-endian). Text blocks hold a string marker, a length byte and windows-1252 text; verse
// and chorus blocks start with two bytes, the second the section's number.

import { BinaryReader, DamagedRecord, paddedText } from "./binaryRecord";
import { SongBuilder, type ImportedKind, type ImportedSong } from "./songRecord";

const BLOCK = {
  title: 1,
  author: 2,
  copyright: 3,
  ccli: 5,
  verse: 12,
  chorus: 20,
  bridge: 24,
  topic: 29,
  songbook: 35,
} as const;
const sectionBlocks: Readonly<Record<number, ImportedKind>> = {
  [BLOCK.verse]: "verse",
  [BLOCK.chorus]: "chorus",
  [BLOCK.bridge]: "bridge",
};
const STRING_MARKER = 0x06;
/** A song file is a few kilobytes; a block claiming more is a damaged file. */
const MAX_BLOCK_BYTES = 1024 * 1024;

/** Whether the bytes open with a title block, as every song file does. */
export function isSongShowPlus(bytes: Uint8Array): boolean {
  if (bytes.length < 10) return false;
  const reader = new BinaryReader(bytes);
  const id = reader.u32();
  const length = reader.u32();
  return id === BLOCK.title && length <= bytes.length - 8 && bytes[8] === STRING_MARKER;
}

/** The string of a block's data from `at`: the rest of the block, whatever its length byte says. */
function stringAt(data: Uint8Array, at: number): string {
  if (data[at] !== STRING_MARKER) return "";
  return paddedText(data.subarray(at + 2));
}

/** "Newton, John / Excell, Edwin" gives John Newton and Edwin Excell. */
function authorsOf(text: string): string[] {
  return text
    .split(/\s*[/;]\s*|\s+&\s+/)
    .map((name) => name.replace(/^([^,]+),\s*(.+)$/, "$2 $1").trim())
    .filter(Boolean);
}

export function readSongShowPlus(bytes: Uint8Array): ImportedSong {
  const song = new SongBuilder("songshowplus");
  const reader = new BinaryReader(bytes);
  const verses: number[] = [];
  const others: number[] = [];
  const choruses: number[] = [];
  let songbook: string | undefined;
  while (reader.remaining >= 8) {
    const id = reader.u32();
    const length = reader.u32();
    if (length > MAX_BLOCK_BYTES) throw new DamagedRecord();
    const data = reader.take(length);
    const kind = sectionBlocks[id];
    if (kind) {
      const number = data[1];
      const lines = stringAt(data, 2).split(/\r\n?|\n/);
      const index = song.addSection(number ? { section: kind, number } : { section: kind }, lines);
      if (index === undefined) continue;
      (kind === "verse" ? verses : kind === "chorus" ? choruses : others).push(index);
      continue;
    }
    const text = stringAt(data, 0).trim();
    if (!text) continue;
    if (id === BLOCK.title) song.addTitle(text);
    else if (id === BLOCK.author) authorsOf(text).forEach((name) => song.addAuthor(name));
    else if (id === BLOCK.copyright) song.copyright = text;
    else if (id === BLOCK.ccli) song.ccli = text;
    else if (id === BLOCK.songbook) songbook = text;
  }
  if (songbook) song.songbooks.push({ name: songbook });
  // The file keeps the chorus after the verses; a hymn sings it after each one.
  const refrain = choruses.length === 1 ? choruses[0] : undefined;
  const order = verses.flatMap((v) => (refrain === undefined ? [v] : [v, refrain]));
  song.singOrder(order, [...verses, ...choruses, ...others]);
  return song.build();
}
