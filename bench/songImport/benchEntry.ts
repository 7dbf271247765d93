// Bundled by run.mjs and run in the same Chromium page as the control room: the floor of a song
// import, reading and planning the same files with no interface and no database.

import {
  fileOutcome,
  planSongImport,
} from "../../web/control/songImport/read/planSongImport";
import { readSongFile } from "../../web/control/songImport/read/readSongFile";

function bytesOf(base64: string): Uint8Array {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** Milliseconds to read and plan every file, and how many songs they gave. */
export function readAll(files: { name: string; base64: string }[]): {
  ms: number;
  songs: number;
} {
  const decoded = files.map((f) => ({
    name: f.name,
    bytes: bytesOf(f.base64),
  }));
  const start = performance.now();
  const now = Date.now();
  const outcomes = decoded.map((f) =>
    fileOutcome(readSongFile(f.name, f.bytes), now),
  );
  const plan = planSongImport(outcomes, []);
  return { ms: performance.now() - start, songs: plan.fresh.length };
}
