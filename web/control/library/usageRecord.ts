// What the usage report keeps of each song put on air: one record per song per service, with the
// title and credits as they were that day, so that a later edit or deletion does not rewrite
// what was projected.

import { fieldsOf } from "../../sync/fieldReaders";
import type { Slide } from "../../sync/liveState";
import { isTransientItemId, type Item } from "./records";

export type UsageRecord = {
  /** `<day>|<item id>`: a song shown again in the same service finds its record already there. */
  id: string;
  itemId: string;
  /** The service: the local calendar day it was shown, "2027-01-03". */
  day: string;
  /** When it was first put on air that day, in milliseconds. */
  shownAt: number;
  title: string;
  authors: string[];
  copyright?: string;
  /** CCLI song number. */
  ccli?: string;
};

const pad = (n: number) => String(n).padStart(2, "0");

/** The service a moment belongs to: its calendar day in the operator's time zone. */
export function serviceDay(at: number): string {
  const d = new Date(at);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

/**
 * The record for a slide put on air, or none when it is not a song's: scripture, announcements,
 * countdowns and pasted prose (a "song" item split as prose) owe no song licence. The transient
 * items belong to the Bible module or to another control room's library.
 */
export function usageRecordFor(item: Item, slide: Slide, at: number): UsageRecord | undefined {
  if (item.kind !== "song" || slide.section === "announcement" || isTransientItemId(item.id))
    return undefined;
  const day = serviceDay(at);
  const record: UsageRecord = {
    id: `${day}|${item.id}`,
    itemId: item.id,
    day,
    shownAt: at,
    title: item.title,
    authors: (item.credits?.authors ?? []).map((a) => a.name).filter((name) => name.trim() !== ""),
  };
  if (item.credits?.copyright) record.copyright = item.credits.copyright;
  if (item.credits?.ccli) record.ccli = item.credits.ccli;
  return record;
}

const DAY_PATTERN = /^\d{4}-\d{2}-\d{2}$/;

/** A stored or restored usage record, or none when it cannot be one. */
export function readUsage(value: unknown): UsageRecord | undefined {
  const f = fieldsOf(value);
  if (!f) return undefined;
  const { itemId, day, shownAt, title } = f;
  if (typeof itemId !== "string" || !itemId) return undefined;
  if (typeof day !== "string" || !DAY_PATTERN.test(day)) return undefined;
  if (typeof shownAt !== "number" || !Number.isFinite(shownAt)) return undefined;
  const record: UsageRecord = {
    id: `${day}|${itemId}`,
    itemId,
    day,
    shownAt,
    title: typeof title === "string" ? title : "",
    authors: Array.isArray(f.authors)
      ? f.authors.filter((a): a is string => typeof a === "string")
      : [],
  };
  if (typeof f.copyright === "string" && f.copyright) record.copyright = f.copyright;
  if (typeof f.ccli === "string" && f.ccli) record.ccli = f.ccli;
  return record;
}
