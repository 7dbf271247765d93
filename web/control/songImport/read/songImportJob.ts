// The messages between the room and the song import worker, and how a batch's outcomes travel:
// a file's items in parts of a bounded size, since one message of a database's 2,000 songs
// would hold the room's thread for as long as they take to copy.

import type { FileOutcome } from "./planSongImport";
import type { BatchProgress } from "./readSongBatch";
import type { Item } from "../../library/records";

export type SongImportRequest =
  { type: "files"; files: { name: string; file: File }[] } | { type: "read"; createdAt: number };

export type SongImportMessage =
  | ({ type: "progress" } & BatchProgress)
  | { type: "items"; index: number; file: string; items: Item[] }
  | { type: "refused"; index: number; file: string; error: string }
  | { type: "done"; count: number };

/** Items in one message: a few tens of milliseconds of copying at most. */
export const ITEMS_PER_MESSAGE = 100;

export function outcomeMessages(outcomes: readonly FileOutcome[]): SongImportMessage[] {
  const messages: SongImportMessage[] = [];
  outcomes.forEach((outcome, index) => {
    if ("error" in outcome) {
      messages.push({ type: "refused", index, file: outcome.file, error: outcome.error });
      return;
    }
    for (let at = 0; at === 0 || at < outcome.items.length; at += ITEMS_PER_MESSAGE)
      messages.push({
        type: "items",
        index,
        file: outcome.file,
        items: outcome.items.slice(at, at + ITEMS_PER_MESSAGE),
      });
  });
  messages.push({ type: "done", count: outcomes.length });
  return messages;
}

/** Puts the outcomes back together on the receiving side. */
export class OutcomeCollector {
  private readonly outcomes: FileOutcome[] = [];

  take(message: SongImportMessage): void {
    if (message.type === "refused")
      this.outcomes[message.index] = { file: message.file, error: message.error };
    else if (message.type === "items") {
      const outcome = this.outcomes[message.index];
      if (outcome && "items" in outcome) outcome.items.push(...message.items);
      else this.outcomes[message.index] = { file: message.file, items: [...message.items] };
    }
  }

  result(count: number): FileOutcome[] {
    return Array.from({ length: count }, (_, i) => this.outcomes[i]).filter(
      (o): o is FileOutcome => o !== undefined,
    );
  }
}
