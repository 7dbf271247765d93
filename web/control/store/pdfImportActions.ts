// A PDF imported as an item of its own: each page drawn once to a picture the relay stores, one
// slide per page, added to the programme. One document at a time, with its pages done so far.

import { documentItem } from "../library/mediaItems";
import { importPdfPagesOffThread } from "../pdfImport/importPdfPages";
import {
  PDF_BUSY_TEXT,
  PDF_OFFLINE_TEXT,
  pdfFailureText,
  pdfImportedText,
} from "../pdfImport/pdfImportText";
import type { ControlActions } from "./controlState";
import { nextTask, type StoreContext } from "./storeContext";

type PdfImportActions = Pick<ControlActions, "importPdf" | "cancelPdfImport">;

export function pdfImportActions(ctx: StoreContext): PdfImportActions {
  const { get, set, now, deps } = ctx;
  const importPdfPages = deps.importPdfPages ?? importPdfPagesOffThread;
  let stop: AbortController | null = null;

  return {
    async importPdf(file) {
      const { notify } = get();
      if (get().pdfImport !== null) {
        notify(PDF_BUSY_TEXT, "warn");
        return false;
      }
      if (get().link.status !== "online") {
        notify(PDF_OFFLINE_TEXT, "warn");
        return false;
      }
      const name = file.name;
      stop = new AbortController();
      set({ pdfImport: { name, done: 0, total: 0 } });
      try {
        const outcome = await importPdfPages(
          file,
          ({ done, total }) => set({ pdfImport: { name, done, total } }),
          stop.signal,
        );
        if ("failure" in outcome) {
          const text = pdfFailureText(name, outcome.failure);
          if (text) notify(text, "warn");
          return false;
        }
        const item = documentItem(name, outcome.urls, now());
        if (!(await get().saveItem(item, true))) {
          notify(`${name} : la bibliothèque n'a pas pu enregistrer le document.`, "warn");
          return false;
        }
        // The new item's slides and the programme row are drawn before the toast comes and the
        // progress goes: each in a task of its own, none holding the room for long.
        await nextTask();
        notify(pdfImportedText(item.title, item.slides.length), "ok");
        return true;
      } finally {
        stop = null;
        set({ pdfImport: null });
      }
    },

    cancelPdfImport() {
      stop?.abort();
    },
  };
}
