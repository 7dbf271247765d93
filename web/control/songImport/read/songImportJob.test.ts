import { describe, expect, it } from "vitest";
import type { FileOutcome } from "./planSongImport";
import type { Item } from "../../library/records";
import { ITEMS_PER_MESSAGE, OutcomeCollector, outcomeMessages } from "./songImportJob";

const item = (n: number) => ({ id: `i${n}`, title: `Chant ${n}` }) as Item;

describe("song import messages", () => {
  it("splits a database's items into bounded messages and puts the batch back in order", () => {
    const many = ITEMS_PER_MESSAGE * 2 + 5;
    const outcomes: FileOutcome[] = [
      { file: "a.sng", items: [item(0)] },
      { file: "Songs.db", items: Array.from({ length: many }, (_, i) => item(i + 1)) },
      { file: "x.bin", error: "Fichier illisible." },
      { file: "vide.xml", items: [] },
    ];
    const messages = outcomeMessages(outcomes);
    const sizes = messages.map((m) => (m.type === "items" ? m.items.length : m.type));
    expect(sizes).toEqual([1, ITEMS_PER_MESSAGE, ITEMS_PER_MESSAGE, 5, "refused", 0, "done"]);
    const collector = new OutcomeCollector();
    messages.forEach((m) => collector.take(m));
    expect(collector.result(outcomes.length)).toEqual(outcomes);
  });
});
