// Reads a batch of song files without holding the page: files are read a few at a time and the
// parsing yields to the page every few milliseconds, so the live controls stay responsive and a
// progress bar can move while hundreds of files are read.

import { nextTask } from "../../batch/nextTask";
import { fileOutcome, type FileOutcome } from "./planSongImport";
import { songImportMessages } from "./songImportMessages";
import { isDatabasePart, readSongDatabases, type DatabaseFile } from "./readSongDatabases";
import { readSongFile } from "./readSongFile";

/**
 * A file chosen or dropped by the operator: its name (with the path under the folder chosen)
 * and a way to get its bytes; `file` when it is one the browser can hand to a worker.
 */
export type SongFileSource = { name: string; bytes: () => Promise<ArrayBuffer>; file?: File };

/** Files read of the batch; while a database is read, its songs too. */
export type BatchProgress = {
  done: number;
  total: number;
  songs?: { done: number; total: number };
};

export type BatchOptions = {
  /** The creation time the batch's items get. */
  createdAt: number;
  onProgress?: (progress: BatchProgress) => void;
  /** Lets the page run between slices; a macrotask by default. */
  yieldToPage?: () => Promise<void>;
  now?: () => number;
};

/** Work done between two yields, well under a frame. */
export const BATCH_SLICE_MS = 8;
/** The progress shown moves at most this often: each move redraws the bar. */
export const PROGRESS_INTERVAL_MS = 50;
/** Files whose bytes are requested together. */
const READ_AHEAD_FILES = 16;

/**
 * Every file's items, in the order given, then the databases': their parts (two files for some)
 * are read together once every file is in. A file that cannot be read says so.
 */
export async function readSongBatch(
  files: readonly SongFileSource[],
  options: BatchOptions,
): Promise<FileOutcome[]> {
  const yieldToPage = options.yieldToPage ?? nextTask;
  const now = options.now ?? (() => performance.now());
  const total = files.length;
  const results: FileOutcome[] = [];
  const databases: DatabaseFile[] = [];
  options.onProgress?.({ done: 0, total });
  let shownAt = now();
  for (let start = 0; start < total; start += READ_AHEAD_FILES) {
    const group = files.slice(start, start + READ_AHEAD_FILES);
    const contents = await Promise.allSettled(group.map((f) => f.bytes()));
    // Reading the bytes let the page run: a new slice starts here.
    let sliceStart = now();
    for (let i = 0; i < group.length; i++) {
      const content = contents[i];
      const { name } = group[i];
      if (content.status === "rejected")
        results.push({ file: name, error: songImportMessages.unreadable });
      else {
        const bytes = new Uint8Array(content.value);
        if (isDatabasePart(bytes)) databases.push({ name, bytes });
        else results.push(fileOutcome(readSongFile(name, bytes), options.createdAt));
      }
      const at = now();
      if (at - sliceStart < BATCH_SLICE_MS) continue;
      if (at - shownAt >= PROGRESS_INTERVAL_MS) {
        options.onProgress?.({ done: start + i + 1, total });
        shownAt = at;
      }
      await yieldToPage();
      sliceStart = now();
    }
  }
  if (databases.length) {
    const filesDone = total - databases.length;
    const onSong = (done: number, songs: number) => {
      const at = now();
      if (at - shownAt < PROGRESS_INTERVAL_MS) return;
      options.onProgress?.({ done: filesDone, total, songs: { done, total: songs } });
      shownAt = at;
    };
    for (const read of await readSongDatabases(databases, onSong))
      results.push(fileOutcome(read, options.createdAt));
  }
  options.onProgress?.({ done: total, total });
  return results;
}
