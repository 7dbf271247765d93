// EasyWorship schedules (.ews, "Version 5"): a service's songs, each a fixed-size record
// (windows-1252 title and author) followed by its lyrics, RTF compressed with zlib, behind a
// 4-byte length. The songs come in as songs; the schedule's order and settings do not.

import { inflateSync } from "fflate";
import {
  BinaryReader,
  DamagedRecord,
  binaryString,
  paddedText,
  startsWithAscii,
} from "./binaryRecord";
import { addLabelledText } from "./readLabelledText";
import { readRtf } from "./readRtf";
import { SongBuilder, type ImportedSong } from "./songRecord";

const MAGIC = "EasyWorship Schedule File Version";
const VERSION_5 = /^EasyWorship Schedule File Version\s+5\0/;
const COUNT_AT = 0x38;
const FIRST_ENTRY_AT = 0x3c;
/** Within an entry: the title, the author, then the compressed lyrics' length. */
const TITLE_AT = 0x02;
const AUTHOR_AT = 0x135;
const LYRICS_AT = 0x71a;
const ZLIB_HEADER_BYTES = 2;
const MAX_ENTRIES = 500;

export const isEasyWorshipSchedule = (bytes: Uint8Array) => startsWithAscii(bytes, MAGIC);

export function readEasyWorshipSchedule(bytes: Uint8Array): ImportedSong[] | "version" {
  if (!VERSION_5.test(binaryString(bytes.subarray(0, 64)))) return "version";
  const count = new BinaryReader(bytes, COUNT_AT).u32();
  if (count > MAX_ENTRIES) throw new DamagedRecord();
  const songs: ImportedSong[] = [];
  let entry = FIRST_ENTRY_AT;
  for (let i = 0; i < count; i++) {
    const fixed = new BinaryReader(bytes, entry).take(LYRICS_AT);
    const song = new SongBuilder("easyworship");
    song.addTitle(paddedText(fixed.subarray(TITLE_AT, AUTHOR_AT)));
    const author = paddedText(fixed.subarray(AUTHOR_AT)).trim();
    if (author) song.addAuthor(author);
    const reader = new BinaryReader(bytes, entry + LYRICS_AT);
    const length = reader.u32();
    const packed = reader.take(length);
    let rtf: string;
    try {
      // The stream is followed by its unpacked length: inflate stops at the stream's end.
      rtf = binaryString(inflateSync(packed.subarray(ZLIB_HEADER_BYTES)));
    } catch {
      throw new DamagedRecord();
    }
    addLabelledText(song, readRtf(rtf));
    songs.push(song.build());
    entry = reader.offset;
  }
  return songs;
}
