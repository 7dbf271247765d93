// The page's side of an import: the worker when the engine has one, else the same run in place.

import { importFailureMessage } from "./bibleImportError";
import type { BibleImportMessage, BibleImportOutcome } from "./bibleImportJob";
import type { BibleOverrides } from "./bibleRecord";

export type ImportBibles = (
  files: readonly File[],
  overrides: BibleOverrides,
  onProgress: (percent: number) => void,
) => Promise<BibleImportOutcome>;

// A worker that fails to start or dies gives the wording of any unexpected failure.
const UNREADABLE: BibleImportOutcome = { ok: false, message: importFailureMessage(undefined) };

/**
 * In place, on this thread: for engines without workers, and for tests. The readers load with
 * the first import, so that they do not weigh on the room's first load.
 */
export const importBiblesInPlace: ImportBibles = async (files, overrides, onProgress) => {
  const { runBibleImport } = await import("./bibleImportJob");
  return runBibleImport(files, overrides, (message) => {
    if (message.type === "progress") onProgress(message.percent);
  });
};

/** In a worker of its own, ended once the outcome is in. */
export const importBiblesOffThread: ImportBibles = (files, overrides, onProgress) => {
  if (typeof Worker === "undefined") return importBiblesInPlace(files, overrides, onProgress);
  const worker = new Worker(new URL("./bibleImport.worker.ts", import.meta.url), {
    type: "module",
  });
  return new Promise<BibleImportOutcome>((resolve) => {
    const finish = (outcome: BibleImportOutcome) => {
      worker.terminate();
      resolve(outcome);
    };
    worker.onmessage = (event: MessageEvent<BibleImportMessage>) => {
      const message = event.data;
      if (message.type === "progress") onProgress(message.percent);
      else finish(message.outcome);
    };
    worker.onerror = () => finish(UNREADABLE);
    worker.postMessage({ files, overrides });
  });
};
