// What the programme list shows: one row per programme entry whose item still exists.
import type { Item, Programme } from "../library/records";
import { kindStyles } from "../ui/kindStyles";

export type ProgrammeRow = { position: number; item: Item };

export function programmeRows(
  programme: Programme,
  items: Readonly<Record<string, Item>>,
): ProgrammeRow[] {
  const rows: ProgrammeRow[] = [];
  programme.itemIds.forEach((id, position) => {
    const item = items[id];
    if (item) rows.push({ position, item });
  });
  return rows;
}

/** "Chant · 8 diapos", under a programme row's title. */
export function programmeRowDetail(item: Pick<Item, "kind" | "slides">): string {
  const n = item.slides.length;
  return `${kindStyles[item.kind].label} · ${n} diapo${n > 1 ? "s" : ""}`;
}

/**
 * Where a dragged row lands: the position it takes in the programme once moved, for a drop on
 * the row at `over`, in its upper (`after` false) or lower half.
 */
export function dropPosition(from: number, over: number, after: boolean): number {
  const target = after ? over + 1 : over;
  return target > from ? target - 1 : target;
}
