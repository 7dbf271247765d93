// The live record's one author: every live change is stamped, stored, published and its look
// saved here, and an item goes on air through goLiveWith. The actions in liveActions,
// libraryActions and relayLink all end here.

import type { LiveState, Slide } from "../../sync/liveState";
import { lookupPassage } from "../bible/lookupPassage";
import { summarizeItem } from "../library/itemSummary";
import { slideOnAir } from "../library/slideOnAir";
import { continuationOf } from "./keptItem";
import { LIVE_SCRIPTURE_ID, LOOK_SETTING, type Item, type LookSettings } from "../library/records";
import { STANDBY_REFUSAL, type ControlState } from "./controlState";
import { ignore, type StoreContext } from "./storeContext";
import { usageLog } from "./usageActions";

export type LiveRecord = ReturnType<typeof liveRecord>;

function lookOf(live: LiveState): LookSettings {
  return {
    background: live.background,
    transition: live.transition,
    dualLook: live.dualLook,
    brand: live.brand,
  };
}

export function liveRecord(ctx: StoreContext) {
  const { get, set, db, now, link } = ctx;
  const usage = usageLog(ctx);
  const onStandby = () => link.sync !== undefined && !link.sync.active;

  /** Live actions are refused on standby: the screens show the other room's record. */
  function refusedOnStandby(): boolean {
    if (!onStandby()) return false;
    get().notify(STANDBY_REFUSAL, "warn");
    return true;
  }

  // Every live change: stamp, store, publish, and save the look without waiting. The stamp never
  // goes below the record's own (which may come from the relay's clock, see the welcome), or the
  // screens would drop the change. On standby the live record is the other room's: only the
  // rest of the change is kept.
  function publishLive(patch: Partial<LiveState>, extra: Partial<ControlState> = {}, at = now()) {
    if (onStandby()) {
      set(extra);
      return;
    }
    const current = get().live;
    const live: LiveState = {
      ...current,
      ...patch,
      // The remotes show the current plan's name, whatever changed.
      plan: (extra.programme ?? get().programme).name,
      updatedAt: Math.max(at, current.updatedAt),
    };
    set({ ...extra, live });
    link.authored = true;
    link.sync?.publish(live);
    db.putSetting(LOOK_SETTING, lookOf(live)).catch(ignore);
  }

  /** Hands the live item to the relay before the record that shows it. */
  function sendLiveItem(item: Item | undefined) {
    if (!link.sync?.active || !item || item === link.sentItem) return;
    link.sentItem = item;
    link.sync.sendLiveItem(item);
  }

  /**
   * Takes a record this room did not make as its own (adopted on welcome, or mirrored on
   * standby), with the item that lets → and ← carry on from it. Nothing is published.
   */
  function takeRecord(live: LiveState) {
    const { liveItemId, item } = continuationOf(live, get().items, link.relayedItem);
    const items = item ? { ...get().items, [item.id]: item } : get().items;
    link.followingKept = true;
    set({ live, liveItemId, items });
  }

  function programItemIds(): string[] {
    const { programme, items } = get();
    return programme.itemIds.filter((id) => items[id] !== undefined);
  }

  /**
   * The programme item after (step 1) or before (step -1) the first occurrence of `itemId`,
   * when it has slides; no wrap-around.
   */
  function neighbour(itemId: string, step: 1 | -1): string | undefined {
    const program = programItemIds();
    const position = program.indexOf(itemId);
    const id = position < 0 ? undefined : program[position + step];
    return id !== undefined && get().items[id].slides.length > 0 ? id : undefined;
  }

  /**
   * On an item's last slide the next is where → goes: the first slide of the following item,
   * with that item's background when it has none of its own (the one on air is another's).
   */
  function followingFirstSlide(itemId: string): Slide | null {
    const following = neighbour(itemId, 1);
    if (following === undefined) return null;
    return slideOnAir(get().items[following], 0, get().creditPrefs);
  }

  function goLiveWith(itemId: string, index: number, extra: Partial<ControlState> = {}) {
    const item = get().items[itemId];
    if (!item || !Number.isInteger(index) || index < 0 || index >= item.slides.length) return;
    if (refusedOnStandby()) return;
    const { creditPrefs } = get();
    const program = slideOnAir(item, index, creditPrefs);
    const at = now();
    link.followingKept = false;
    sendLiveItem(item);
    publishLive(
      {
        program,
        next:
          index + 1 < item.slides.length
            ? slideOnAir(item, index + 1, creditPrefs)
            : followingFirstSlide(itemId),
        programAt: at,
        blackout: false,
        logo: false,
        item: summarizeItem(item),
        index,
      },
      { ...extra, liveItemId: itemId },
      at,
    );
    usage.noteOnAir(item, program, at);
  }

  /** Shows a passage live as the transient scripture item; the lookup's message when not found. */
  function showPassage(reference: string, code?: string): string | undefined {
    const { bibles, biblePrefs } = get();
    const lookup = lookupPassage(reference, bibles, code ?? biblePrefs.primary, {
      secondaryCode: code === undefined ? (biblePrefs.secondary ?? undefined) : undefined,
      layout: biblePrefs.layout,
    });
    if ("error" in lookup) return lookup.error;
    const at = now();
    get().previewItem({
      id: LIVE_SCRIPTURE_ID,
      kind: "scripture",
      title: lookup.title,
      slides: lookup.slides,
      createdAt: at,
      updatedAt: at,
    });
    goLiveWith(LIVE_SCRIPTURE_ID, 0);
    return undefined;
  }

  return {
    refusedOnStandby,
    publishLive,
    sendLiveItem,
    takeRecord,
    programItemIds,
    neighbour,
    goLiveWith,
    showPassage,
  };
}
