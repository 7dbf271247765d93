// What a read batch adds to the library: new songs, songs the library (or the batch itself)
// already holds, and files that gave no song. A duplicate has the same title and the same first
// lines as a song already there, compared without case, accents or punctuation.

import { comparisonKey, lineKey } from "../../library/parseSongText";
import type { Item } from "../../library/records";
import type { SongFileRead } from "./readSongFile";
import { songToItem } from "./songToItem";

/** One file of a batch once read: the items its songs make, or why it gave none. */
export type FileOutcome = { file: string; items: Item[] } | { file: string; error: string };

export function fileOutcome(read: SongFileRead, createdAt: number): FileOutcome {
  if ("error" in read) return { file: read.name, error: read.error };
  return { file: read.name, items: read.songs.map((song) => songToItem(song, createdAt)) };
}

/** How many first lines, with the title, make two songs the same song. */
export const DUPLICATE_FIRST_LINES = 2;

export type ImportedEntry = { file: string; item: Item };
export type FailedFile = { file: string; reason: string };

export type SongImportPlan = {
  fresh: ImportedEntry[];
  /** Each with the title of the song it repeats. */
  duplicates: (ImportedEntry & { existing: string })[];
  failed: FailedFile[];
};

export function duplicateKey(item: Pick<Item, "title" | "slides">): string {
  const first = item.slides[0]?.text.lines.slice(0, DUPLICATE_FIRST_LINES) ?? [];
  return `${lineKey(item.title)}\n${comparisonKey(first)}`;
}

export function planSongImport(
  outcomes: readonly FileOutcome[],
  library: readonly Item[],
): SongImportPlan {
  const known = new Map<string, string>();
  for (const item of library) if (item.kind === "song") known.set(duplicateKey(item), item.title);
  const plan: SongImportPlan = { fresh: [], duplicates: [], failed: [] };
  for (const outcome of outcomes) {
    if ("error" in outcome) {
      plan.failed.push({ file: outcome.file, reason: outcome.error });
      continue;
    }
    for (const item of outcome.items) {
      const key = duplicateKey(item);
      const existing = known.get(key);
      if (existing !== undefined) plan.duplicates.push({ file: outcome.file, item, existing });
      else {
        known.set(key, item.title);
        plan.fresh.push({ file: outcome.file, item });
      }
    }
  }
  return plan;
}
