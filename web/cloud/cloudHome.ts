// What the cloud home shows and does, apart from React: the rooms it lists, the name a new room
// gets, and the addresses it opens.
import type { SavedRoom } from "../sync/page/rooms";

const DEFAULT_ROOM_NAME = "Mon église";
const UNNAMED_ROOM_LABEL = "Espace";
export const FORGET_QUESTION =
  "Retirer cet espace de ce navigateur ? Sans le lien de régie, vous ne pourrez plus l'ouvrir.";
// Where the desktop version and the mobile apps are offered (the footer's link).
export const PRODUCT_WEBSITE = "https://live.tavelune.fr";

/** Rooms this browser can open as control room, newest first (the list is already sorted). */
export function roomsToShow(saved: SavedRoom[]): (SavedRoom & { keys: { control: string } })[] {
  return saved.filter((r): r is SavedRoom & { keys: { control: string } } =>
    Boolean(r.keys.control),
  );
}

export function nameForNewRoom(typed: string): string {
  return typed.trim() || DEFAULT_ROOM_NAME;
}

/** The control room of a room: the key stays in the fragment, never sent to the server. */
export function controlRoomPath(id: string, controlKey: string): string {
  return `/r/${id}/#k=${controlKey}`;
}

export function roomLabel(room: { name: string }): string {
  return room.name || UNNAMED_ROOM_LABEL;
}

/** The message a failed creation shows: ours, or the browser's for a network failure. */
export function creationError(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  return String(error);
}
