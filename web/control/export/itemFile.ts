// A copy of one item as stored, for archiving or sending to someone; nothing reads it back.
import type { Item } from "../library/records";

export const ITEM_FILE_FORMAT = "tavelunelive.item";
export const ITEM_FILE_VERSION = 1;

export function itemFileText(item: Item): string {
  return JSON.stringify({ format: ITEM_FILE_FORMAT, version: ITEM_FILE_VERSION, item }, null, 2);
}
