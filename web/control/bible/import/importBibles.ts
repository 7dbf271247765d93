// Reading Bible files for the store: in the import worker when the engine has workers, else the
// same run in place. A reading is then saved (written to the library database) or dropped.

import type { BibleBooks } from "../bibleVersion";
import { importFailureMessage } from "./bibleImportError";
import type { BibleImportMessage, BibleImportOutcome, BibleImportRequest } from "./bibleImportJob";
import type { BibleOverrides } from "./bibleRecord";
import { handOverFiles } from "../../batch/handOverFiles";

export type BibleReading = {
  outcome: BibleImportOutcome;
  /**
   * Writes the version read to the library database where it was read, off the page's thread;
   * false when the write failed. Absent for a reading in place: the store writes it then.
   */
  save?: () => Promise<boolean>;
  /** Ends the reading; a reading not saved is dropped. */
  end(): void;
};

export type ImportBibles = (
  files: readonly File[],
  overrides: BibleOverrides,
  onProgress: (percent: number) => void,
) => Promise<BibleReading>;

// A worker that fails to start or dies gives the wording of any unexpected failure.
const UNREADABLE: BibleImportOutcome = { ok: false, message: importFailureMessage(undefined) };

/**
 * In place, on this thread: for engines without workers, and for tests. The readers load with
 * the first import, so that they do not weigh on the room's first load.
 */
export const importBiblesInPlace: ImportBibles = async (files, overrides, onProgress) => {
  const { runBibleImport } = await import("./bibleImportJob");
  const outcome = await runBibleImport(files, overrides, (message) => {
    if (message.type === "progress") onProgress(message.percent);
  });
  return { outcome, end: () => {} };
};

export const importBiblesOffThread: ImportBibles = (files, overrides, onProgress) => {
  if (typeof Worker === "undefined") return importBiblesInPlace(files, overrides, onProgress);
  const worker = new Worker(new URL("./bibleImport.worker.ts", import.meta.url), {
    type: "module",
  });
  const ask = (request: BibleImportRequest) => worker.postMessage(request);
  let onSaved: ((ok: boolean) => void) | undefined;
  const books: BibleBooks = {};
  return new Promise<BibleReading>((resolve) => {
    const reading = (outcome: BibleImportOutcome): BibleReading => ({
      outcome,
      save: () =>
        new Promise<boolean>((resolveSaved) => {
          onSaved = resolveSaved;
          ask({ type: "save" });
        }),
      end: () => worker.terminate(),
    });
    worker.onmessage = (event: MessageEvent<BibleImportMessage>) => {
      const message = event.data;
      if (message.type === "progress") onProgress(message.percent);
      else if (message.type === "book") books[message.id] = message.chapters;
      else if (message.type === "saved") onSaved?.(message.ok);
      else if (message.outcome.ok)
        resolve(reading({ ...message.outcome, bible: { ...message.outcome.bible, books } }));
      else resolve(reading(message.outcome));
    };
    worker.onerror = () => {
      onSaved?.(false);
      resolve(reading(UNREADABLE));
    };
    void handOverFiles(files, (batch) => ask({ type: "files", files: batch })).then(() =>
      ask({ type: "read", overrides }),
    );
  });
};
