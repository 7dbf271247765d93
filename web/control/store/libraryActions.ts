// Writes to the library: items, the programme, Bibles, preferences, media, and the whole library
// backed up or restored. Each resolves to whether its database write succeeded; when it failed
// the store is unchanged.

import type { BibleVersion } from "../bible/bibleVersion";
import { makeLibraryBackup } from "../library/libraryBackup";
import { newId } from "../../sync/newId";
import {
  BIBLE_PREFS_SETTING,
  CURRENT_PLAN_SETTING,
  emptyProgramme,
  isTransientItemId,
  LOOK_SETTING,
  type Item,
  type Programme,
} from "../library/records";
import { allPlans, changedPlans, openingPlan, planSet } from "../library/servicePlans";
import { CREDIT_PREFS_SETTING, readCreditPrefs } from "../library/songCredits";
import { emptyHistory } from "../library/libraryHistory";
import { storedPassage } from "../library/storedPassage";
import { readBiblePrefs, readLook } from "../library/storedRecords";
import type { ControlActions, ControlState } from "./controlState";
import type { LiveRecord } from "./liveRecord";
import { ignore, wrote, type StoreContext } from "./storeContext";

type LibraryActions = Pick<
  ControlActions,
  | "saveItem"
  | "deleteItem"
  | "addToProgramme"
  | "removeFromProgramme"
  | "clearProgramme"
  | "moveProgramme"
  | "addBible"
  | "removeBible"
  | "setBiblePrefs"
  | "addMedia"
  | "removeMedia"
  | "backupLibrary"
  | "restoreLibrary"
>;

export const byCode = (a: BibleVersion, b: BibleVersion) => a.code.localeCompare(b.code);

/** The library as stored: every item but the transient scripture one. */
export const libraryItems = ({ get }: StoreContext) =>
  Object.values(get().items).filter((i) => !isTransientItemId(i.id));

/** Puts a written version in the list, in place of one of the same code. */
export function listBible({ get, set }: StoreContext, bible: BibleVersion): void {
  const others = get().bibles.filter((b) => b.code !== bible.code);
  set({ bibles: [...others, bible].sort(byCode) });
}

function without<T>(record: Record<string, T>, key: string): Record<string, T> {
  const copy = { ...record };
  delete copy[key];
  return copy;
}

export function libraryActions(ctx: StoreContext, record: LiveRecord): LibraryActions {
  const { get, set, db, now, serial, deps } = ctx;
  const { publishLive, goLiveWith } = record;

  async function writeProgramme(itemIds: string[]): Promise<boolean> {
    const programme: Programme = { ...get().programme, itemIds, updatedAt: now() };
    if (!(await wrote(db.putProgramme(programme)))) return false;
    set({ programme });
    return true;
  }

  /** At entry `at` (the others after it move down), or at the end when `at` is absent. */
  const insertInProgramme = (id: string, at?: number) => {
    const ids = [...get().programme.itemIds];
    const end = ids.length;
    const position =
      at === undefined || Number.isNaN(at) ? end : Math.min(Math.max(0, Math.trunc(at)), end);
    ids.splice(position, 0, id);
    return writeProgramme(ids);
  };

  return {
    saveItem: (item, addToProgramme = false, at) =>
      serial(async () => {
        // A new item shows in the centre, whatever tab was open when it was made.
        const shown: Partial<ControlState> = addToProgramme ? { tab: "slides" } : {};
        const created = isTransientItemId(item.id) || !get().items[item.id];
        const reused = created ? storedPassage(libraryItems(ctx), item) : undefined;
        if (reused) {
          set({ ...shown, selectedId: reused.id });
          return addToProgramme ? insertInProgramme(reused.id, at) : true;
        }
        const saved: Item = {
          ...item,
          id: isTransientItemId(item.id) ? newId() : item.id,
          updatedAt: now(),
        };
        if (!(await wrote(db.putItem(saved)))) return false;
        set({ ...shown, items: { ...get().items, [saved.id]: saved }, selectedId: saved.id });
        if (addToProgramme) await insertInProgramme(saved.id, at);
        const { liveItemId, live } = get();
        if (liveItemId === saved.id && live.index >= 0) {
          // The slide on air stays on air where it moved to; one edited away gives its place.
          const onAir = (s: { id: string }) => s.id === live.program?.id;
          const kept =
            saved.slides[live.index] && onAir(saved.slides[live.index])
              ? live.index
              : saved.slides.findIndex(onAir);
          goLiveWith(saved.id, kept >= 0 ? kept : Math.min(live.index, saved.slides.length - 1));
        }
        return true;
      }),

    deleteItem: (id) =>
      serial(async () => {
        const { items, selectedId } = get();
        const at = now();
        const plans = allPlans(get())
          .filter((p) => p.itemIds.includes(id))
          .map((p) => ({ ...p, itemIds: p.itemIds.filter((x) => x !== id), updatedAt: at }));
        // One transaction: a failed plan write must not leave the item deleted while a stored
        // plan still names it.
        if (!(await wrote(db.deleteItemFromPlans(id, plans)))) return false;
        const shown = changedPlans(get(), plans) ?? get();
        // The live state is left alone: a deleted item on air stays on air.
        set({
          items: without(items, id),
          programme: shown.programme,
          otherPlans: shown.otherPlans,
          selectedId: selectedId === id ? (shown.programme.itemIds[0] ?? null) : selectedId,
        });
        return true;
      }),

    addToProgramme: (id, at) => serial(() => insertInProgramme(id, at)),

    removeFromProgramme: (...positions) =>
      serial(async () => {
        const ids = get().programme.itemIds;
        const gone = new Set(
          positions.filter((p) => Number.isInteger(p) && p >= 0 && p < ids.length),
        );
        if (gone.size === 0) return false;
        return writeProgramme(ids.filter((_, i) => !gone.has(i)));
      }),

    clearProgramme: () =>
      serial(async () => {
        const count = get().programme.itemIds.length;
        if (count === 0) return false;
        const question = `Vider le programme (${count} élément${count > 1 ? "s" : ""}) ? Les éléments restent dans la bibliothèque.`;
        if (!(deps.confirm ?? (() => false))(question)) return false;
        return writeProgramme([]);
      }),

    moveProgramme: (from, to) =>
      serial(async () => {
        const ids = [...get().programme.itemIds];
        const inRange = (p: number) => Number.isInteger(p) && p >= 0 && p < ids.length;
        if (!inRange(from) || !inRange(to)) return false;
        const [moved] = ids.splice(from, 1);
        ids.splice(to, 0, moved);
        return writeProgramme(ids);
      }),

    addBible: (bible) =>
      serial(async () => {
        if (!(await wrote(db.putBible(bible)))) return false;
        listBible(ctx, bible);
        return true;
      }),

    removeBible: (code) =>
      serial(async () => {
        if (!(await wrote(db.deleteBible(code)))) return false;
        set({ bibles: get().bibles.filter((b) => b.code !== code) });
        return true;
      }),

    setBiblePrefs(patch) {
      const biblePrefs = { ...get().biblePrefs, ...patch };
      set({ biblePrefs });
      db.putSetting(BIBLE_PREFS_SETTING, biblePrefs).catch(ignore);
    },

    addMedia: (media) =>
      serial(async () => {
        if (!(await wrote(db.putMedia(media)))) return false;
        set({ media: [media, ...get().media.filter((m) => m.id !== media.id)] });
        return true;
      }),

    removeMedia: (id) =>
      serial(async () => {
        if (!(await wrote(db.deleteMedia(id)))) return false;
        set({ media: get().media.filter((m) => m.id !== id) });
        return true;
      }),

    async backupLibrary() {
      const { bibles, media } = get();
      const [settings, usage] = await Promise.all([db.allSettings(), db.allUsage()]);
      const playlists = allPlans(get());
      return makeLibraryBackup(
        { items: libraryItems(ctx), playlists, bibles, media, settings, usage },
        now(),
      );
    },

    restoreLibrary: (contents) =>
      serial(async () => {
        if (!(await wrote(db.replaceAll(contents)))) return false;
        const items = Object.fromEntries(contents.items.map((i) => [i.id, i]));
        for (const transient of Object.values(get().items))
          if (isTransientItemId(transient.id)) items[transient.id] = transient;
        const setting = (key: string) => contents.settings.find((r) => r.key === key)?.value;
        const programme =
          openingPlan(contents.playlists, setting(CURRENT_PLAN_SETTING)) ?? emptyProgramme(now());
        const { selectedId } = get();
        const selected =
          selectedId !== null && items[selectedId] ? selectedId : (programme.itemIds[0] ?? null);
        // The restored look goes on air as the saved one would at the next start.
        publishLive(readLook(setting(LOOK_SETTING)), {
          items,
          ...planSet(contents.playlists, programme),
          selectedId: selected,
          bibles: [...contents.bibles].sort(byCode),
          media: [...contents.media].sort((a, b) => b.createdAt - a.createdAt),
          biblePrefs: readBiblePrefs(setting(BIBLE_PREFS_SETTING)),
          creditPrefs: readCreditPrefs(setting(CREDIT_PREFS_SETTING)),
          // The records the history would write back are gone.
          history: emptyHistory,
        });
        return true;
      }),
  };
}
