import { describe, expect, it } from "vitest";
import { largestFitting, stageTextStartSize } from "./stageTextFit";

const line = (n: number) => "a".repeat(n);

describe("stageTextStartSize", () => {
  // 1920 px wide: 1 vw is 19.2 px, the maximum 107.52, the floor 57.6.
  it.each([
    { note: "two short lines stay at the maximum", lines: [line(10), line(10)], size: 108 },
    { note: "long lines shrink by width", lines: [line(40), line(30)], size: 92 },
    { note: "many lines shrink by height", lines: Array(8).fill(line(20)), size: 64 },
    { note: "very long lines stop at the floor (and wrap)", lines: [line(120)], size: 58 },
  ])("$note", ({ lines, size }) => {
    expect(stageTextStartSize(lines, 1840, 600, 19.2)).toBe(size);
  });
});

describe("largestFitting", () => {
  it("finds the largest size that fits, trying few sizes", () => {
    const tried: number[] = [];
    const size = largestFitting(100, 10, (s) => (tried.push(s), s <= 63));
    expect(size).toBe(63);
    expect(tried.length).toBeLessThanOrEqual(8);
  });

  it("keeps the start when it fits and falls back to the minimum when nothing does", () => {
    expect(largestFitting(80, 10, () => true)).toBe(80);
    expect(largestFitting(80, 10, () => false)).toBe(10);
    expect(largestFitting(8, 10, () => false)).toBe(10);
  });
});
