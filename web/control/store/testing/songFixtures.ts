// Song files for the store's tests: real files from the import fixtures, and a few read with
// each import.

import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Item } from "../../library/records";
import type { SongFileSource } from "../../songImport/read/readSongBatch";

const FIXTURES = fileURLToPath(new URL("../../songImport/read/fixtures/", import.meta.url));

export const fixture = (path: string): SongFileSource => ({
  name: path.split("/").pop()!,
  bytes: async () => {
    const bytes = readFileSync(FIXTURES + path);
    return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  },
});

export const textFile = (name: string, text: string): SongFileSource => ({
  name,
  bytes: async () => new TextEncoder().encode(text).buffer as ArrayBuffer,
});

export const titles = (items: Record<string, Item>) =>
  Object.values(items)
    .map((i) => i.title)
    .sort();

export const BATCH = [
  "openlyrics/023. It Is Well with My Soul.xml",
  "opensong/openlp-tests/Beautiful Garden Of Prayer",
  "chordpro/swinglow.cho",
  "chordpro/030_cho.cho",
  "openlyrics/InvalidXml.xml",
].map(fixture);
