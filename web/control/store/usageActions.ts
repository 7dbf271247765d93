// The usage report's side of the store: each song put on air is written once per service, and
// the report reads a range of services back.

import type { Slide } from "../../sync/liveState";
import type { Item } from "../library/records";
import { usageRecordFor, type UsageRecord } from "../library/usageRecord";
import type { ControlActions } from "./controlState";
import type { StoreContext } from "./storeContext";

export type UsageLog = { noteOnAir(item: Item, slide: Slide, at: number): void };

/** Called by the one door to the air; a write that fails is lost silently, never shown. */
export function usageLog({ db }: StoreContext): UsageLog {
  // Records already written by this page: the next slides of a song need no database trip.
  const written = new Set<string>();
  return {
    noteOnAir(item, slide, at) {
      const record = usageRecordFor(item, slide, at);
      if (!record || written.has(record.id)) return;
      written.add(record.id);
      // A failed write is tried again at the song's next slide.
      db.addUsage(record).catch(() => written.delete(record.id));
    },
  };
}

export function usageActions({ db }: StoreContext): Pick<ControlActions, "usageBetween"> {
  return {
    async usageBetween(fromDay, toDay): Promise<UsageRecord[] | null> {
      try {
        return await db.usageBetween(fromDay, toDay);
      } catch {
        return null;
      }
    },
  };
}
