import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import {
  BATCH_SLICE_MS,
  PROGRESS_INTERVAL_MS,
  readSongBatch,
  type BatchProgress,
  type SongFileSource,
} from "./readSongBatch";

const source = (name: string, text: string): SongFileSource => ({
  name,
  bytes: async () => new TextEncoder().encode(text).buffer as ArrayBuffer,
});

describe("readSongBatch", () => {
  it("keeps the order, reports an unreadable file, and yields between slices", async () => {
    // Each file costs one slice on this clock, so the batch yields after every file; the whole
    // batch takes less than one progress interval, so the bar moves only at the start and end.
    let clock = 0;
    const files = [
      source("a.txt", "A\n\nAmen"),
      { name: "gone.txt", bytes: () => Promise.reject(new Error("removed")) },
      source("c.txt", "C\n\nGloire"),
    ];
    const progress: string[] = [];
    let yields = 0;
    const reads = await readSongBatch(files, {
      createdAt: 5,
      now: () => (clock += BATCH_SLICE_MS),
      yieldToPage: async () => void yields++,
      onProgress: ({ done, total }) => progress.push(`${done}/${total}`),
    });
    expect(reads.map((r) => ("error" in r ? `${r.file}: ${r.error}` : r.items[0].title))).toEqual([
      "A",
      "gone.txt: Fichier illisible.",
      "C",
    ]);
    expect(yields).toBe(3);
    expect(4 * BATCH_SLICE_MS).toBeLessThan(PROGRESS_INTERVAL_MS);
    expect(progress).toEqual(["0/3", "3/3"]);
  });
});

describe("readSongBatch with a database", () => {
  it("reports the database's songs while it reads them, then the batch done", async () => {
    const bytes = readFileSync(new URL("./fixtures/openlp/songs-1.9.7.sqlite", import.meta.url));
    let clock = 0;
    const progress: BatchProgress[] = [];
    const reads = await readSongBatch(
      [
        { name: "songs.sqlite", bytes: async () => new Uint8Array(bytes).buffer },
        source("a.txt", "A\n\nAmen"),
      ],
      {
        createdAt: 0,
        now: () => (clock += PROGRESS_INTERVAL_MS),
        yieldToPage: async () => {},
        onProgress: (p) => progress.push(p),
      },
    );
    // The text file first, the database's songs after every file is in.
    expect(reads.map((r) => r.file)).toEqual(["a.txt", "songs.sqlite"]);
    expect(progress).toContainEqual({ done: 1, total: 2, songs: { done: 0, total: 1 } });
    expect(progress.at(-1)).toEqual({ done: 2, total: 2 });
  });
});
