// A copy of one item, or of a service plan with its items, as stored, for archiving or sending
// to someone; nothing reads it back.
import type { Item, Programme } from "../library/records";

export const ITEM_FILE_FORMAT = "tavelunelive.item";
export const ITEM_FILE_VERSION = 1;
export const PLAN_FILE_FORMAT = "tavelunelive.plan";

export function itemFileText(item: Item): string {
  return JSON.stringify({ format: ITEM_FILE_FORMAT, version: ITEM_FILE_VERSION, item }, null, 2);
}

/** The plan as stored, and each item it names once (a repeated song is written once). */
export function planFileText(plan: Programme, items: readonly Item[]): string {
  const once = [...new Map(items.map((i) => [i.id, i])).values()];
  return JSON.stringify(
    { format: PLAN_FILE_FORMAT, version: ITEM_FILE_VERSION, plan, items: once },
    null,
    2,
  );
}
