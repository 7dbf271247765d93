// Reading the binary records of older song programs: little-endian numbers, length-prefixed and
// NUL-padded strings in windows-1252, all bounds-checked so that a cut or damaged file ends the
// read with a reason instead of reading past the end.

import { decodeWindows1252 } from "./decodeSongText";

/** A read past the end of the data or a value that cannot be. */
export class DamagedRecord extends Error {}

/** Each byte as one character (0–255), for text that is ASCII with its own escapes (RTF). */
export function binaryString(bytes: Uint8Array): string {
  let out = "";
  const CHUNK = 8192;
  for (let at = 0; at < bytes.length; at += CHUNK)
    out += String.fromCharCode(...bytes.subarray(at, at + CHUNK));
  return out;
}

export class BinaryReader {
  offset: number;
  private readonly view: DataView;

  constructor(
    readonly bytes: Uint8Array,
    offset = 0,
  ) {
    this.offset = offset;
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }

  get remaining(): number {
    return this.bytes.length - this.offset;
  }

  private need(count: number): void {
    if (count < 0 || this.offset + count > this.bytes.length) throw new DamagedRecord();
  }

  u8(): number {
    this.need(1);
    return this.bytes[this.offset++];
  }

  u16(): number {
    this.need(2);
    const value = this.view.getUint16(this.offset, true);
    this.offset += 2;
    return value;
  }

  u32(): number {
    this.need(4);
    const value = this.view.getUint32(this.offset, true);
    this.offset += 4;
    return value;
  }

  take(count: number): Uint8Array {
    this.need(count);
    const out = this.bytes.subarray(this.offset, this.offset + count);
    this.offset += count;
    return out;
  }

  skip(count: number): void {
    this.need(count);
    this.offset += count;
  }
}

/** windows-1252 text up to its first NUL (fixed-size fields are padded with them). */
export function paddedText(bytes: Uint8Array): string {
  const end = bytes.indexOf(0);
  return decodeWindows1252(end < 0 ? bytes : bytes.subarray(0, end));
}

export function startsWithAscii(bytes: Uint8Array, text: string, at = 0): boolean {
  if (bytes.length < at + text.length) return false;
  for (let i = 0; i < text.length; i++) if (bytes[at + i] !== text.charCodeAt(i)) return false;
  return true;
}
