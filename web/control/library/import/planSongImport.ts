// What a read batch adds to the library: new songs, songs the library (or the batch itself)
// already holds, and files that gave no song. A duplicate has the same title and the same first
// lines as a song already there, compared without case, accents or punctuation.

import { comparisonKey, lineKey } from "../parseSongText";
import type { Item } from "../records";
import type { SongFileRead } from "./readSongFile";
import { songToItem } from "./songToItem";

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
  reads: readonly SongFileRead[],
  library: readonly Item[],
  now: number,
): SongImportPlan {
  const known = new Map<string, string>();
  for (const item of library) if (item.kind === "song") known.set(duplicateKey(item), item.title);
  const plan: SongImportPlan = { fresh: [], duplicates: [], failed: [] };
  for (const read of reads) {
    if ("error" in read) {
      plan.failed.push({ file: read.name, reason: read.error });
      continue;
    }
    for (const song of read.songs) {
      const item = songToItem(song, now);
      const key = duplicateKey(item);
      const existing = known.get(key);
      if (existing !== undefined) plan.duplicates.push({ file: read.name, item, existing });
      else {
        known.set(key, item.title);
        plan.fresh.push({ file: read.name, item });
      }
    }
  }
  return plan;
}
