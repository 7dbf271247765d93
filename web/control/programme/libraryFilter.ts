// The library list filtered by a query on titles and slide lines. Runs on every keystroke over
// thousands of songs, so each item's lower-case text is made once.
import type { Item } from "../library/records";
import { applyLibraryChange, type LibraryChange } from "./libraryOrder";

// Title and each slide's lines on their own lines: a query typed in a one-line field holds no
// line break, so it can match inside the title or inside one slide, never across them. A slide
// sung again (a chorus) is listed once: the same matches, and often half the text to search.
const searchText = new WeakMap<Item, string>();

function searchTextOf(item: Item): string {
  let text = searchText.get(item);
  if (text === undefined) {
    const slides = new Set(item.slides.map((s) => s.text.lines.join(" ")));
    text = [item.title, ...slides].join("\n").toLowerCase();
    searchText.set(item, text);
  }
  return text;
}

/** The sorted items matching `query` (trimmed, lower case; accents are not folded). */
export function filterLibrary(sorted: readonly Item[], query: string): readonly Item[] {
  return matchLibrary(sorted, query).items;
}

/** A filtered list and what it was filtered from, so that the next keystroke can narrow it. */
export type LibraryMatch = { from: readonly Item[]; query: string; items: readonly Item[] };

/**
 * Like `filterLibrary`, keeping what the next call needs: a query that extends the previous one
 * can only match a subset of its matches, so only those are searched again; the same query over
 * a library that `change` made from the previous one searches only the items it put in.
 */
export function matchLibrary(
  sorted: readonly Item[],
  query: string,
  previous?: LibraryMatch,
  change?: LibraryChange,
): LibraryMatch {
  const q = query.trim().toLowerCase();
  if (q === "") return { from: sorted, query: q, items: sorted };
  if (change && previous?.from === change.from && previous.query === q) {
    const matches = (item: Item) => searchTextOf(item).includes(q);
    return { from: sorted, query: q, items: applyLibraryChange(previous.items, change, matches) };
  }
  const narrows =
    previous?.from === sorted && previous.query !== "" && q.startsWith(previous.query);
  const pool = narrows ? previous.items : sorted;
  return { from: sorted, query: q, items: pool.filter((item) => searchTextOf(item).includes(q)) };
}

/**
 * Computes the search text of `items` from `start` until `hasTime` says stop; returns where it
 * stopped. Run in idle time after start-up, so the first keystroke does not pay for it.
 */
export function warmSearchText(
  items: readonly Item[],
  start: number,
  hasTime: () => boolean,
): number {
  let i = start;
  while (i < items.length && hasTime()) searchTextOf(items[i++]);
  return i;
}
