// Imports from the operator's files: Bibles (one at a time, with its share read so far) and song
// files (read off the room's thread, then written in one transaction and summed up).

import { installBible } from "../bible/install/installBible";
import { importBiblesInPlace, type BibleReading } from "../bible/import/importBibles";
import { planSongImport, type ImportedEntry } from "../songImport/read/planSongImport";
import { readSongFilesInPlace } from "../songImport/read/readSongFiles";
import type { ControlActions, SongImportSummary } from "./controlState";
import { libraryItems, listBible } from "./libraryActions";
import { nextTask, wrote, type StoreContext } from "./storeContext";

type ImportActions = Pick<ControlActions, "installBibles" | "importSongFiles" | "importDuplicates">;

export function importActions(ctx: StoreContext): ImportActions {
  const { get, set, db, now, deps, serial } = ctx;
  const importBibles = deps.importBibles ?? importBiblesInPlace;
  const readSongFiles = deps.readSongFiles ?? readSongFilesInPlace;
  const confirm = deps.confirm ?? (() => false);

  async function writeImported(entries: readonly ImportedEntry[]): Promise<boolean> {
    const batch = entries.map((e) => e.item);
    if (batch.length && !(await wrote(db.importItems(batch)))) return false;
    const items = { ...get().items };
    for (const item of batch) items[item.id] = item;
    set({ items });
    return true;
  }

  return {
    async installBibles(files, overrides) {
      if (get().bibleImport !== null) return false;
      set({ bibleImport: { percent: 0 } });
      let reading: BibleReading | undefined;
      try {
        const result = await installBible({
          read: async () => {
            reading = await importBibles(files, overrides, (percent) => {
              if (get().bibleImport?.percent !== percent) set({ bibleImport: { percent } });
            });
            return reading.outcome;
          },
          installed: () => get().bibles,
          confirm,
          // Written where it was read when the reading can (a worker); else here.
          install: (bible) =>
            serial(async () => {
              const save = reading?.save;
              if (!(await (save ? save() : wrote(db.putBible(bible))))) return false;
              listBible(ctx, bible);
              return true;
            }),
          notify: (text, tone) => get().notify(text, tone),
        });
        return result === "installed";
      } finally {
        reading?.end();
        set({ bibleImport: null });
      }
    },

    async importSongFiles(files, leftOut = 0) {
      if (get().songImport?.phase === "reading") return false;
      set({ songImport: { phase: "reading", done: 0, total: files.length } });
      const outcomes = await readSongFiles(files, {
        createdAt: now(),
        onProgress: (progress) => set({ songImport: { phase: "reading", ...progress } }),
      });
      // Planned in the library queue, so it sees every change made while the files were read.
      return serial(async () => {
        const plan = planSongImport(outcomes, libraryItems(ctx));
        const written = await writeImported(plan.fresh);
        // The longer library list and the summary are laid out in two tasks, not one.
        await nextTask();
        const summary: SongImportSummary = {
          imported: written ? plan.fresh : [],
          duplicates: written ? plan.duplicates : [],
          failed: plan.failed,
          writeFailed: !written,
        };
        if (leftOut > 0) summary.leftOut = leftOut;
        set({ songImport: { phase: "done", summary }, modal: "songImport", exportTarget: null });
        return written;
      });
    },

    importDuplicates: () =>
      serial(async () => {
        const state = get().songImport;
        if (state?.phase !== "done" || !state.summary.duplicates.length) return false;
        const { summary } = state;
        if (!(await writeImported(summary.duplicates))) return false;
        const imported = [...summary.imported, ...summary.duplicates];
        set({ songImport: { phase: "done", summary: { ...summary, imported, duplicates: [] } } });
        return true;
      }),
  };
}
