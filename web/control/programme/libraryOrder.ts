// The library's items in title order (French collation), kept from one library to the next: an
// item saved, imported or deleted moves only itself, so a large library is not sorted again
// for each one.
import { isTransientItemId, type Item } from "../library/records";

const frenchCollator = new Intl.Collator("fr");

/** Past this many changed items, one sort of the whole library costs less than placing each. */
const RESORT_CHANGES = 64;

/** Title order; two equal titles by id, so that any two libraries order the same items alike. */
export function compareLibraryItems(a: Item, b: Item): number {
  return frenchCollator.compare(a.title, b.title) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);
}

/** The library's listed items in title order. */
export function sortLibrary(items: Readonly<Record<string, Item>>): Item[] {
  return Object.values(items)
    .filter((item) => !isTransientItemId(item.id))
    .sort(compareLibraryItems);
}

/** A library and its items in order, to be carried to the next library. */
export type LibraryOrder = { items: Readonly<Record<string, Item>>; sorted: readonly Item[] };

/** Where `item` goes in `sorted`: the first position whose item orders after it. */
function positionOf(sorted: readonly Item[], item: Item): number {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const mid = (low + high) >>> 1;
    if (compareLibraryItems(sorted[mid], item) <= 0) low = mid + 1;
    else high = mid;
  }
  return low;
}

/**
 * `items` in title order. With the order of the previous library, only the items that changed
 * (by identity: records are replaced, never edited in place) are taken out and put back.
 */
export function orderLibrary(
  items: Readonly<Record<string, Item>>,
  previous?: LibraryOrder,
): LibraryOrder {
  if (!previous) return { items, sorted: sortLibrary(items) };
  if (previous.items === items) return previous;
  const before = previous.items;
  const gone: Item[] = [];
  const added: Item[] = [];
  for (const id in before) {
    const was = before[id];
    if (items[id] !== was) gone.push(was);
    if (gone.length > RESORT_CHANGES) return { items, sorted: sortLibrary(items) };
  }
  for (const id in items) {
    const now = items[id];
    if (before[id] !== now) added.push(now);
    if (added.length > RESORT_CHANGES) return { items, sorted: sortLibrary(items) };
  }
  const sorted = [...previous.sorted];
  for (const item of gone) {
    if (isTransientItemId(item.id)) continue;
    const at = positionOf(sorted, item) - 1;
    if (sorted[at] === item) sorted.splice(at, 1);
    // Not where its order puts it: the previous order was not this module's; start again.
    else return { items, sorted: sortLibrary(items) };
  }
  for (const item of added) {
    if (!isTransientItemId(item.id)) sorted.splice(positionOf(sorted, item), 0, item);
  }
  return { items, sorted };
}
