// What is dragged onto the programme from elsewhere in the room: a library row, a Bible passage
// or a media card, carried in the drag's data as its own type so that the programme tells it
// from a row of its own being moved and from files.
import type { Item } from "../library/records";
import { readItem } from "../library/storedRecords";

/** A programme row being moved: its position. */
export const PROGRAMME_ROW_DRAG = "application/x-tavelune-programme-position";
/** Something new for the programme: an `EntryDrag` as JSON. */
export const PROGRAMME_ENTRY_DRAG = "application/x-tavelune-programme-entry";

export type EntryDrag =
  /** A library item, by id. */
  | { type: "item"; id: string }
  /** A passage as the Bible panel shows it, saved to the library when dropped. */
  | { type: "passage"; item: Item }
  /** An uploaded picture or video, by its media record's id. */
  | { type: "media"; id: string };

type Transfer = Pick<DataTransfer, "setData" | "effectAllowed">;

export function startEntryDrag(transfer: Transfer, entry: EntryDrag): void {
  transfer.setData(PROGRAMME_ENTRY_DRAG, JSON.stringify(entry));
  transfer.effectAllowed = "copy";
}

/** Whether a drag (its `types`) is one the programme takes: its own rows or a new entry. */
export function programmeTakes(types: readonly string[]): boolean {
  return types.includes(PROGRAMME_ROW_DRAG) || types.includes(PROGRAMME_ENTRY_DRAG);
}

/** The entry a drop carries, or null for anything else (another page's drag, a broken one). */
export function droppedEntry(data: string): EntryDrag | null {
  let value: unknown;
  try {
    value = JSON.parse(data);
  } catch {
    return null;
  }
  const entry = value as Partial<Record<string, unknown>> | null;
  if ((entry?.type === "item" || entry?.type === "media") && typeof entry.id === "string")
    return { type: entry.type, id: entry.id };
  if (entry?.type === "passage") {
    const item = readItem(entry.item);
    return item ? { type: "passage", item } : null;
  }
  return null;
}

/** The programme entry a drop on row `over`'s upper (`after` false) or lower half lands at. */
export function insertPosition(over: number, after: boolean): number {
  return after ? over + 1 : over;
}
