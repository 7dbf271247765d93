import { describe, expect, it } from "vitest";
import { item, slide } from "../room/testing/sampleItems";
import { dropPosition, programmeRowDetail, programmeRows } from "./programmeRows";

describe("programme rows", () => {
  it("skips entries whose item is gone and keeps each entry's own position", () => {
    const items = { a: item("a", "A"), b: item("b", "B") };
    const rows = programmeRows(
      { id: "main", name: "Culte", itemIds: ["a", "gone", "b", "a"], updatedAt: 0 },
      items,
    );
    expect(rows.map((r) => [r.position, r.item.id])).toEqual([
      [0, "a"],
      [2, "b"],
      [3, "a"],
    ]);
  });

  it.each([
    { kind: "song", n: 0, want: "Chant · 0 diapo" },
    { kind: "song", n: 1, want: "Chant · 1 diapo" },
    { kind: "scripture", n: 3, want: "Écriture · 3 diapos" },
    { kind: "countdown", n: 1, want: "Compte à rebours · 1 diapo" },
  ] as const)("$want", ({ kind, n, want }) => {
    const slides = Array.from({ length: n }, (_, i) => slide([`l${i}`]));
    expect(programmeRowDetail({ kind, slides })).toBe(want);
  });

  it.each([
    { from: 0, over: 2, after: false, want: 1, note: "down, above the target row" },
    { from: 0, over: 2, after: true, want: 2, note: "down, below the target row" },
    { from: 3, over: 1, after: false, want: 1, note: "up, above the target row" },
    { from: 3, over: 1, after: true, want: 2, note: "up, below the target row" },
    { from: 2, over: 2, after: true, want: 2, note: "on itself" },
    { from: 2, over: 3, after: false, want: 2, note: "just above the next row: stays" },
    { from: 4, over: 4, after: false, want: 4, note: "last row on itself" },
  ])("drop: $note", ({ from, over, after, want }) => {
    expect(dropPosition(from, over, after)).toBe(want);
  });
});
