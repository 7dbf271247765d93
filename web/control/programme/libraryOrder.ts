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

/** How a library's order came from the one before: the records taken out and those put in. */
export type LibraryChange = {
  from: readonly Item[];
  gone: readonly Item[];
  added: readonly Item[];
};

/** A library and its items in order, to be carried to the next library. */
export type LibraryOrder = {
  items: Readonly<Record<string, Item>>;
  sorted: readonly Item[];
  /** Absent when the order was sorted whole. */
  change?: LibraryChange;
};

/** Where `item` goes in `list`: the first position whose item orders after it. */
function positionOf(list: readonly Item[], item: Item): number {
  let low = 0;
  let high = list.length;
  while (low < high) {
    const mid = (low + high) >>> 1;
    if (compareLibraryItems(list[mid], item) <= 0) low = mid + 1;
    else high = mid;
  }
  return low;
}

/**
 * `list` (in library order, the whole library or part of it) with `change` made: its gone items
 * taken out and those of its added items that `keep` takes put in their places.
 */
export function applyLibraryChange(
  list: readonly Item[],
  change: LibraryChange,
  keep: (item: Item) => boolean = () => true,
): Item[] {
  const changed = [...list];
  for (const item of change.gone) {
    const at = positionOf(changed, item) - 1;
    if (changed[at] === item) changed.splice(at, 1);
  }
  for (const item of change.added)
    if (keep(item)) changed.splice(positionOf(changed, item), 0, item);
  return changed;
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
    if (items[id] !== was && !isTransientItemId(id)) gone.push(was);
    if (gone.length > RESORT_CHANGES) return { items, sorted: sortLibrary(items) };
  }
  for (const id in items) {
    const now = items[id];
    if (before[id] !== now && !isTransientItemId(id)) added.push(now);
    if (added.length > RESORT_CHANGES) return { items, sorted: sortLibrary(items) };
  }
  const change = { from: previous.sorted, gone, added };
  return { items, sorted: applyLibraryChange(previous.sorted, change), change };
}
