// The older EasyWorship library (up to 2009): a Paradox table "Songs.DB" and its memo file
// "Songs.MB". The table's header names its fields and their sizes; records sit in blocks after
// it. Text fields are NUL-padded windows-1252; the Words memo ends its slot with an offset and a
// length into the memo file, where the lyrics are RTF with "Verse 1" headings as lines.

import { BinaryReader, DamagedRecord, paddedText, binaryString } from "./binaryRecord";
import { addLabelledText } from "./readLabelledText";
import { readRtf } from "./readRtf";
import { SongBuilder, type ImportedSong, type SongProgress } from "./songRecord";

const FIELD_TYPE_ALPHA = 0x01;
const FIELD_TYPES_AT = 0x78;
const FIELD_COUNT_AT = 0x21;
const RECORD_COUNT_AT = 0x06;
const FILE_VERSION_AT = 0x39;
/** File versions from Paradox 7 on keep a 261-byte table name; older ones 79 bytes. */
const LONG_NAME_VERSION = 0x0c;
const BLOCK_HEADER_BYTES = 6;
/** A memo slot ends with 4 bytes of offset, 4 of length and 2 of modification count. */
const MEMO_TRAILER_BYTES = 10;
const MEMO_BLOCK_BYTES = 4096;
/** An offset whose low byte is this points to a memo block holding one value alone. */
const SINGLE_VALUE_BLOCK = 0xff;
const SINGLE_VALUE_HEADER_BYTES = 9;
const SUB_ENTRY_TABLE_AT = 12;
const SUB_ENTRY_BYTES = 5;
const MAX_FIELDS = 255;

type Field = { name: string; type: number; size: number };

export type ParadoxTable = {
  recordSize: number;
  headerSize: number;
  blockSize: number;
  fields: Field[];
};

/** The header of a Paradox table, or undefined when the bytes are not one. */
export function paradoxHeader(bytes: Uint8Array): ParadoxTable | undefined {
  if (bytes.length < 0x100) return undefined;
  try {
    const reader = new BinaryReader(bytes);
    const recordSize = reader.u16();
    const headerSize = reader.u16();
    const fileType = reader.u8();
    const blockKiB = reader.u8();
    if (![0, 2].includes(fileType) || blockKiB < 1 || blockKiB > 32) return undefined;
    if (headerSize < 0x100 || headerSize % 0x800 !== 0 || headerSize > bytes.length)
      return undefined;
    const fieldCount = new BinaryReader(bytes, FIELD_COUNT_AT).u16();
    if (!fieldCount || fieldCount > MAX_FIELDS) return undefined;
    const types = new BinaryReader(bytes, FIELD_TYPES_AT);
    const fields: Field[] = [];
    for (let i = 0; i < fieldCount; i++)
      fields.push({ name: "", type: types.u8(), size: types.u8() });
    if (fields.reduce((sum, f) => sum + f.size, 0) !== recordSize) return undefined;
    const nameBytes = bytes[FILE_VERSION_AT] >= LONG_NAME_VERSION ? 261 : 79;
    // After the types: a pointer to the table name, one per field name, then the names.
    const names = new BinaryReader(bytes, types.offset + 4 + 4 * fieldCount + nameBytes);
    for (const field of fields) {
      const start = names.offset;
      while (names.u8() !== 0);
      field.name = paddedText(bytes.subarray(start, names.offset - 1));
    }
    return { recordSize, headerSize, blockSize: blockKiB * 1024, fields };
  } catch {
    return undefined;
  }
}

export const isEasyWorshipTable = (bytes: Uint8Array) => {
  const header = paradoxHeader(bytes);
  const names = new Set(header?.fields.map((f) => f.name.toLowerCase()));
  return names.has("title") && names.has("words");
};

/** A memo file: 4 KB blocks, the first its header. */
export const isParadoxMemo = (bytes: Uint8Array) =>
  bytes.length >= MEMO_BLOCK_BYTES &&
  bytes.length % MEMO_BLOCK_BYTES === 0 &&
  bytes[0] === 0 &&
  (bytes.length === MEMO_BLOCK_BYTES || [2, 3, 4].includes(bytes[MEMO_BLOCK_BYTES]));

function memoValue(slot: Uint8Array, memo: Uint8Array): Uint8Array {
  const trailer = new BinaryReader(slot, slot.length - MEMO_TRAILER_BYTES);
  const offset = trailer.u32();
  const length = trailer.u32();
  if (!length) return new Uint8Array();
  const inSlot = slot.length - MEMO_TRAILER_BYTES;
  if (length <= inSlot) return slot.subarray(0, length);
  const block = offset & ~0xff;
  const index = offset & 0xff;
  if (index === SINGLE_VALUE_BLOCK)
    return new BinaryReader(memo, block + SINGLE_VALUE_HEADER_BYTES).take(length);
  const entry = new BinaryReader(memo, block + SUB_ENTRY_TABLE_AT + index * SUB_ENTRY_BYTES);
  const start = entry.u8() * 16;
  return new BinaryReader(memo, block + start).take(length);
}

/** Every song of the table; throws DamagedRecord when a record or memo lies outside the files. */
export function readEasyWorshipDb(
  table: Uint8Array,
  memo: Uint8Array,
  onSong?: SongProgress,
): ImportedSong[] {
  const header = paradoxHeader(table);
  if (!header) throw new DamagedRecord();
  // The header's record count, for the progress only.
  const expected = new BinaryReader(table, RECORD_COUNT_AT).u32();
  const songs: ImportedSong[] = [];
  for (
    let block = header.headerSize;
    block + BLOCK_HEADER_BYTES <= table.length;
    block += header.blockSize
  ) {
    const info = new BinaryReader(table, block + 4);
    const lastRecord = (info.u16() << 16) >> 16;
    if (lastRecord < 0) continue;
    const count = Math.floor(lastRecord / header.recordSize) + 1;
    for (let r = 0; r < count; r++) {
      onSong?.(songs.length, Math.max(expected, songs.length + 1));
      const record = new BinaryReader(table, block + BLOCK_HEADER_BYTES + r * header.recordSize);
      const values = new Map<string, Uint8Array>();
      for (const field of header.fields)
        values.set(field.name.toLowerCase(), record.take(field.size));
      const field = (name: string) => {
        const value = values.get(name);
        const type = header.fields.find((f) => f.name.toLowerCase() === name)?.type;
        return value && type === FIELD_TYPE_ALPHA ? paddedText(value).trim() : "";
      };
      const song = new SongBuilder("easyworship");
      song.addTitle(field("title"));
      if (field("author")) song.addAuthor(field("author"));
      const admin = field("administrator");
      song.copyright =
        [field("copyright"), admin && `Admin. ${admin}`].filter(Boolean).join(" · ") || undefined;
      song.ccli = field("song number") || undefined;
      const words = values.get("words");
      const rtf = words ? binaryString(memoValue(words, memo)) : "";
      addLabelledText(song, readRtf(rtf));
      songs.push(song.build());
    }
  }
  return songs;
}
