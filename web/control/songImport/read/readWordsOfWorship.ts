// Words of Worship songs (.wow-song): a binary file that names no title (the file name is the
// title). After the block class's name come the blocks, each a count of lines, the lines as
// a length byte, the text and a flag byte, then the block's kind; the author and the
// copyright close the file.

import { BinaryReader, DamagedRecord, paddedText, startsWithAscii } from "./binaryRecord";
import { SongBuilder, type ImportedKind, type ImportedSong } from "./songRecord";

const MAGIC = "WoW File\nSong Words";
const BLOCK_CLASS = "CSongDoc::CBlock";
const BLOCK_COUNT_OFFSET = 0x38;
/** The archive's tag for "one more object of the class named before". */
const NEXT_BLOCK_TAG = 0x8001;
/** No song has more; a larger count is a damaged file. */
const MAX_BLOCKS = 200;
const MAX_LINES_PER_BLOCK = 200;

const CREDITS = /^Words:\s*(.+?)\.?\s+Music:\s*(.+?)\.?$/i;

const blockKinds: readonly ImportedKind[] = ["verse", "chorus", "bridge"];

export const isWordsOfWorship = (bytes: Uint8Array) => startsWithAscii(bytes, MAGIC);

function indexOfAscii(bytes: Uint8Array, text: string): number {
  for (let i = 0; i + text.length <= bytes.length; i++)
    if (startsWithAscii(bytes, text, i)) return i;
  return -1;
}

const shortText = (reader: BinaryReader) => paddedText(reader.take(reader.u8()));

/** Throws DamagedRecord on a cut or inconsistent file. */
export function readWordsOfWorship(bytes: Uint8Array): ImportedSong {
  const song = new SongBuilder("wordsofworship");
  const header = new BinaryReader(bytes, BLOCK_COUNT_OFFSET);
  const blocks = header.u32();
  const classAt = indexOfAscii(bytes, BLOCK_CLASS);
  if (classAt < 0 || blocks > MAX_BLOCKS) throw new DamagedRecord();
  const reader = new BinaryReader(bytes, classAt + BLOCK_CLASS.length);
  for (let b = 0; b < blocks; b++) {
    if (b > 0 && reader.u16() !== NEXT_BLOCK_TAG) throw new DamagedRecord();
    const count = reader.u32();
    if (count > MAX_LINES_PER_BLOCK) throw new DamagedRecord();
    const lines: string[] = [];
    for (let l = 0; l < count; l++) {
      lines.push(shortText(reader));
      reader.skip(1);
    }
    const kind = reader.u32();
    song.addAndSing({ section: blockKinds[kind] ?? "verse" }, lines);
  }
  if (reader.remaining > 0) {
    // "Words: A. Music: B" names both; otherwise the line is the author.
    const author = shortText(reader).trim();
    const credits = CREDITS.exec(author);
    if (credits) {
      song.addAuthor(credits[1], "words");
      song.addAuthor(credits[2], "music");
    } else if (author) song.addAuthor(author);
  }
  if (reader.remaining > 0) song.copyright = shortText(reader).trim() || undefined;
  return song.build();
}
