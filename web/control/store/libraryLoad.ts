// The library as the room starts: the demonstration content on a first start, then everything
// stored read in at once.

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
      db.allBibles(),
      db.mediaNewestFirst(),
      db.getSetting(LOOK_SETTING, null),
      db.getSetting(BIBLE_PREFS_SETTING, null),
      db.getSetting(CREDIT_PREFS_SETTING, null),
      db.getSetting(ROOM_PREFS_SETTING, null),
    ]);
  } catch {
    return false;
  }
  const [items, plans, currentId, bibles, media, look, prefs, credits, storedRoomPrefs] = loaded;
  // Written only at its first change.
  const programme = openingPlan(plans, currentId) ?? emptyProgramme(now());
  const roomPrefs = readRoomPrefs(storedRoomPrefs);
  set({
    ready: true,
    items: Object.fromEntries(items.map((i) => [i.id, i])),
    ...planSet(plans, programme),
    selectedId: programme.itemIds[0] ?? items[0]?.id ?? null,
    bibles: [...bibles].sort(byCode),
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
  return true;
}
