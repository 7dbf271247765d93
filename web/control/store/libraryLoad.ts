// The library as the room starts: the demonstration content on a first start, then everything
// stored, the installed Bibles last, once the room is drawn.

import { defaultLiveState } from "../../sync/liveState";
import { demoBibles } from "../bible/demoBibles";
import { demoItems, demoProgramme } from "../library/demoLibrary";
import {
  BIBLE_PREFS_SETTING,
  CURRENT_PLAN_SETTING,
  emptyProgramme,
  LOOK_SETTING,
} from "../library/records";
import { openingPlan, planSet } from "../library/servicePlans";
import { CREDIT_PREFS_SETTING, readCreditPrefs } from "../library/songCredits";
import { readRoomPrefs, ROOM_PREFS_SETTING } from "../library/roomPrefs";
import { readBiblePrefs, readLook } from "../library/storedRecords";
import { byCode } from "./libraryActions";
import type { StoreContext } from "./storeContext";

async function seedLibrary({ db, now }: StoreContext): Promise<void> {
  if ((await db.countItems()) > 0) return;
  const at = now();
  const items = demoItems(at);
  await db.writeSeed({ items, programme: demoProgramme(items, at), bibles: demoBibles });
}

/** Reads the stored library into the store and marks the room ready; false when it could not. */
export async function loadLibrary(ctx: StoreContext): Promise<boolean> {
  const { db, now, set } = ctx;
  let loaded;
  try {
    await seedLibrary(ctx);
    loaded = await Promise.all([
      db.allItems(),
      db.allProgrammes(),
      db.getSetting(CURRENT_PLAN_SETTING, null),
      db.mediaNewestFirst(),
      db.getSetting(LOOK_SETTING, null),
      db.getSetting(BIBLE_PREFS_SETTING, null),
      db.getSetting(CREDIT_PREFS_SETTING, null),
      db.getSetting(ROOM_PREFS_SETTING, null),
    ]);
  } catch {
    return false;
  }
  const [items, plans, currentId, media, look, prefs, credits, storedRoomPrefs] = loaded;
  // Written only at its first change.
  const programme = openingPlan(plans, currentId) ?? emptyProgramme(now());
  const roomPrefs = readRoomPrefs(storedRoomPrefs);
  set({
    ready: true,
    items: Object.fromEntries(items.map((i) => [i.id, i])),
    ...planSet(plans, programme),
    selectedId: programme.itemIds[0] ?? items[0]?.id ?? null,
    biblePrefs: readBiblePrefs(prefs),
    creditPrefs: readCreditPrefs(credits),
    media,
    roomPrefs,
    live: {
      ...defaultLiveState(now()),
      ...readLook(look),
      plan: programme.name,
      ...(roomPrefs.previewFirst ? { preview: { cued: null } } : {}),
    },
  });
  return loadBibles(ctx);
}

/**
 * The installed Bibles, by far the largest records (a whole Bible is some 31,000 verses): read
 * once the ready room is on screen rather than holding it back. Queued as a library action, so
 * an action started meanwhile sees them.
 */
async function loadBibles({ db, set, serial }: StoreContext): Promise<boolean> {
  await afterPaint();
  return serial(async () => {
    try {
      const bibles = await db.allBibles();
      set({ bibles: [...bibles].sort(byCode), biblesRead: true });
      return true;
    } catch {
      return false;
    }
  });
}

/** Longest wait for a paint: a page in a background tab draws no frame. */
const PAINT_WAIT_MS = 200;

/** Resolves once the browser has drawn its next frame, or at once without a screen. */
function afterPaint(): Promise<void> {
  if (typeof requestAnimationFrame !== "function") return Promise.resolve();
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, PAINT_WAIT_MS);
    requestAnimationFrame(() =>
      setTimeout(() => {
        clearTimeout(timer);
        resolve();
      }, 0),
    );
  });
}
