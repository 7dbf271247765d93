// A document's pages made into stored pictures for the store: drawn and uploaded in the PDF
// worker, so that a long document never holds the room's thread. pdf.js is loaded by that
// worker only, never by the room's first load.

import { uploadRequest, type UploadRequest } from "../../sync/mediaUploadRequest";
import type { PdfFailure, PdfPagesMessage, PdfPagesRequest } from "./pdfPagesJob";

export type PdfPagesProgress = { done: number; total: number };

/** The stored pictures' addresses in page order, or why there are none. */
export type PdfPagesOutcome = { urls: string[] } | { failure: PdfFailure };

export type ImportPdfPages = (
  file: File,
  onProgress: (progress: PdfPagesProgress) => void,
  signal?: AbortSignal,
) => Promise<PdfPagesOutcome>;

export const CANCELLED: PdfPagesOutcome = { failure: { kind: "cancelled" } };

/**
 * The pages already stored of a document that gave no item are deleted again, so that a cancel
 * or a failure does not leave them counting against the space. Best effort: the import has
 * already said why it stopped.
 */
async function forgetPages(urls: readonly string[], upload: UploadRequest): Promise<void> {
  for (const url of urls) {
    const name = url.slice(url.lastIndexOf("/") + 1);
    if (!url.startsWith("/media/") || !name) continue;
    await fetch(`${upload.url}/${encodeURIComponent(name)}`, {
      method: "DELETE",
      headers: upload.headers,
    }).catch(() => undefined);
  }
}

export const importPdfPagesOffThread: ImportPdfPages = (file, onProgress, signal) => {
  if (typeof Worker === "undefined" || typeof OffscreenCanvas === "undefined")
    return Promise.resolve({ failure: { kind: "unsupported" } });
  const worker = new Worker(new URL("./pdfPages.worker.ts", import.meta.url), { type: "module" });
  const upload = uploadRequest();
  return new Promise<PdfPagesOutcome>((resolve) => {
    const urls: string[] = [];
    let total = 0;
    const finish = (outcome: PdfPagesOutcome) => {
      worker.terminate();
      signal?.removeEventListener("abort", cancel);
      if ("failure" in outcome) void forgetPages(urls.filter(Boolean), upload);
      resolve(outcome);
    };
    const cancel = () => finish(CANCELLED);
    if (signal?.aborted) return cancel();
    signal?.addEventListener("abort", cancel);
    worker.onmessage = (event: MessageEvent<PdfPagesMessage>) => {
      const message = event.data;
      if (message.type === "failed") return finish({ failure: message.failure });
      if (message.type === "total") total = message.pages;
      else urls[message.index] = message.url;
      onProgress({ done: urls.length, total });
      if (total > 0 && urls.length === total) finish({ urls });
    };
    // A worker that dies costs the document, never the room.
    worker.onerror = () => finish({ failure: { kind: "unreadable" } });
    const request: PdfPagesRequest = { file, upload };
    worker.postMessage(request);
  });
};
