// Which item carries on from the slides on air when this room takes a record it did not make (a
// reload, a second room, a take-over), so that → and ← continue from the slide on air.
import type { LiveState, Slide } from "../../sync/liveState";
import { isTransientItemId, KEPT_ITEM_ID, LIVE_SCRIPTURE_ID, type Item } from "../library/records";

/** `item`, when given, goes into the store's items in memory only, under `liveItemId`. */
export type Continuation = { liveItemId: string | null; item?: Item };

function sameSlides(item: Item, ids: readonly string[]): boolean {
  return item.slides.length === ids.length && item.slides.every((s, i) => s.id === ids[i]);
}

/**
 * `relayed`: the on-air room's live item in full, as the relay passed it on. The room's own
 * library copy is used when it is the same item; an item this library lacks is held as the
 * transient kept item.
 */
export function continuationOf(
  live: LiveState,
  items: Readonly<Record<string, Item>>,
  relayed?: Item,
): Continuation {
  const summary = live.item;
  if (!summary) return { liveItemId: null };
  const slideIds = summary.slides.map((s) => s.id);
  const stored = isTransientItemId(summary.id) ? undefined : items[summary.id];
  if (relayed && relayed.id === summary.id && sameSlides(relayed, slideIds)) {
    // Edited in another window of this browser: the relayed copy is the newer one.
    if (stored && stored.updatedAt >= relayed.updatedAt) return { liveItemId: stored.id };
    if (stored || relayed.id === LIVE_SCRIPTURE_ID)
      return { liveItemId: relayed.id, item: relayed };
    return { liveItemId: KEPT_ITEM_ID, item: { ...relayed, id: KEPT_ITEM_ID } };
  }
  if (stored && sameSlides(stored, slideIds)) return { liveItemId: stored.id };
  return { liveItemId: KEPT_ITEM_ID, item: itemFromRecord(live) };
}

/**
 * The live item as far as the record itself tells it: the slide on air and the next one in
 * full, the others from their summaries. Only while the full item has not arrived.
 */
function itemFromRecord(live: LiveState): Item {
  const summary = live.item!;
  const kind = live.program?.kind ?? "song";
  const slides = summary.slides.map((s, i): Slide => {
    if (i === live.index && live.program?.id === s.id) return live.program;
    if (live.next?.id === s.id) return live.next;
    return { id: s.id, kind, section: s.section, label: s.label, text: { lines: [s.excerpt] } };
  });
  return { id: KEPT_ITEM_ID, kind, title: summary.title, slides, createdAt: 0, updatedAt: 0 };
}
