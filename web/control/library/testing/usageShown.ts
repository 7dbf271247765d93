// A usage record for tests: song `itemId` shown in the service of `day`.
import type { UsageRecord } from "../usageRecord";

export function usageShown(
  itemId: string,
  day: string,
  shownAt: number,
  extra: Partial<UsageRecord> = {},
): UsageRecord {
  return { id: `${day}|${itemId}`, itemId, day, shownAt, title: itemId, authors: [], ...extra };
}
