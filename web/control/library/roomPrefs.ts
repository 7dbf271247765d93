// How the operator's clicks and keys act, kept between starts: whether a click on a slide or a
// background sends it on air or prepares it in the preview first, and what a presentation
// clicker's Page Up / Page Down step through.

import { fieldsOf, oneOf } from "../../sync/fieldReaders";

export const ROOM_PREFS_SETTING = "room.prefs";

export const pageKeySteps = ["item", "slide"] as const;
/** Page ↓ / Page ↑ go to the next item's first slide, or step slide by slide as → and ← do. */
export type PageKeySteps = (typeof pageKeySteps)[number];

export type RoomPrefs = {
  /** A click or a digit key puts the slide in the preview; Enter sends it. */
  previewFirst: boolean;
  pageKeys: PageKeySteps;
};

export function defaultRoomPrefs(): RoomPrefs {
  return { previewFirst: false, pageKeys: "item" };
}

/** The stored preferences, each field of the wrong shape at its default. */
export function readRoomPrefs(value: unknown): RoomPrefs {
  const prefs = defaultRoomPrefs();
  const f = fieldsOf(value);
  if (!f) return prefs;
  if (typeof f.previewFirst === "boolean") prefs.previewFirst = f.previewFirst;
  prefs.pageKeys = oneOf(pageKeySteps, f.pageKeys) ?? prefs.pageKeys;
  return prefs;
}
