// Reading song files for the store: in the import worker when the engine has workers and the
// files are the browser's, else the same reading in place, in slices between the page's tasks.
// The readers (and the SQLite engine they load for databases) are never part of the room's
// first load.

import { handOverFiles } from "../../batch/handOverFiles";
import type { FileOutcome } from "./planSongImport";
import type { BatchProgress, SongFileSource } from "./readSongBatch";
import { songImportMessages } from "./songImportMessages";
import { OutcomeCollector, type SongImportMessage, type SongImportRequest } from "./songImportJob";

export type ReadSongFilesOptions = {
  createdAt: number;
  onProgress?: (progress: BatchProgress) => void;
};

export type ReadSongFiles = (
  files: readonly SongFileSource[],
  options: ReadSongFilesOptions,
) => Promise<FileOutcome[]>;

export const readSongFilesInPlace: ReadSongFiles = async (files, options) => {
  const { readSongBatch } = await import("./readSongBatch");
  return readSongBatch(files, options);
};

export const readSongFilesOffThread: ReadSongFiles = (files, options) => {
  const chosen = files.flatMap((f) => (f.file ? [{ name: f.name, file: f.file }] : []));
  if (typeof Worker === "undefined" || chosen.length !== files.length)
    return readSongFilesInPlace(files, options);
  const worker = new Worker(new URL("./songImport.worker.ts", import.meta.url), {
    type: "module",
  });
  const ask = (request: SongImportRequest) => worker.postMessage(request);
  const collector = new OutcomeCollector();
  return new Promise<FileOutcome[]>((resolve) => {
    const finish = (outcomes: FileOutcome[]) => {
      worker.terminate();
      resolve(outcomes);
    };
    worker.onmessage = (event: MessageEvent<SongImportMessage>) => {
      const message = event.data;
      if (message.type === "progress") options.onProgress?.(message);
      else if (message.type === "done") finish(collector.result(message.count));
      else collector.take(message);
    };
    // A worker that dies costs the batch, never the room: every file says it was not read.
    worker.onerror = () =>
      finish(files.map((f) => ({ file: f.name, error: songImportMessages.unreadable })));
    void handOverFiles(chosen, (batch) => ask({ type: "files", files: batch })).then(() =>
      ask({ type: "read", createdAt: options.createdAt }),
    );
  });
};
