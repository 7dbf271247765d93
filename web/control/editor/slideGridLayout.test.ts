import { describe, expect, it } from "vitest";
import { slideGridLayout } from "./slideGridLayout";

describe("slide grid layout", () => {
  it.each([
    { width: 606, columns: 2, cardWidth: 295, note: "the centre column at 1366 px" },
    { width: 476, columns: 2, cardWidth: 230, note: "exactly two minimum cards and a gap" },
    { width: 475, columns: 1, cardWidth: 475, note: "one pixel short of two" },
    { width: 1012, columns: 4, cardWidth: 241, note: "the centre column at 1920 px" },
    { width: 120, columns: 1, cardWidth: 120, note: "narrower than one card still shows one" },
    { width: 0, columns: 1, cardWidth: 0, note: "not laid out yet" },
  ])("$note", ({ width, columns, cardWidth }) => {
    const layout = slideGridLayout(width);
    expect(layout.columns).toBe(columns);
    expect(layout.cardWidth).toBeCloseTo(cardWidth, 5);
    expect(layout.thumbScale).toBeCloseTo(cardWidth / 1920, 8);
  });
});
