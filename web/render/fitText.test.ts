import { describe, expect, it } from "vitest";
import { fitFontSize, fitScriptureSize, wrapLines } from "./fitText";

const line = (n: number) => "x".repeat(n);
const lines = (count: number, longest: number) =>
  Array.from({ length: count }, (_, i) => (i === 0 ? line(longest) : line(Math.min(5, longest))));

describe("fitFontSize on the song area (1600 × 820)", () => {
  it.each([
    { count: 4, longest: 40, expected: 80, note: "bound by width" },
    { count: 2, longest: 10, expected: 112, note: "capped at the maximum" },
    { count: 8, longest: 60, expected: 53, note: "53.33 rounds down" },
    { count: 1, longest: 120, expected: 34, note: "raised to the minimum" },
    { count: 12, longest: 10, expected: 56, note: "bound by height: 820 / (1.22 × 12)" },
    { count: 0, longest: 0, expected: 112, note: "no lines counts as one short line" },
  ])("$count × $longest chars → $expected ($note)", ({ count, longest, expected }) => {
    expect(fitFontSize(lines(count, longest), 1600, 820)).toBe(expected);
  });

  it("counts an accented letter or emoji as one character", () => {
    expect(fitFontSize(["é".repeat(40)], 1600, 820)).toBe(80);
    expect(fitFontSize(["🙏".repeat(40)], 1600, 820)).toBe(80);
  });

  it("rounds halves up", () => {
    // 1000 / (0.5 × 32) = 62.5
    expect(fitFontSize([line(32)], 1000, 1000)).toBe(63);
  });
});

describe("wrapLines", () => {
  it.each([
    { lines: ["court"], max: 10, expected: ["court"], note: "short lines stay whole" },
    { lines: ["exactement"], max: 10, expected: ["exactement"], note: "exactly maxChars" },
    {
      lines: ["un deux trois quatre"],
      max: 9,
      expected: ["un deux", "trois", "quatre"],
      note: "greedy fill",
    },
    {
      lines: ["a anticonstitutionnellement b"],
      max: 8,
      expected: ["a", "anticonstitutionnellement", "b"],
      note: "an over-long word stands alone, unbroken",
    },
    { lines: ["", "ab"], max: 5, expected: ["", "ab"], note: "an empty line is kept" },
    {
      lines: ["aa bb", "cc dd ee ff"],
      max: 5,
      expected: ["aa bb", "cc dd", "ee ff"],
      note: "each line wrapped on its own",
    },
  ])("$note", ({ lines, max, expected }) => {
    expect(wrapLines({ lines }, max)).toEqual(expected);
  });
});

describe("fitScriptureSize", () => {
  // 60 four-letter words: 299 characters.
  const passage = { lines: [Array.from({ length: 60 }, () => "abcd").join(" ")] };

  it("has the expected length", () => expect(passage.lines[0]).toHaveLength(299));

  it.each([
    { layout: "single", width: 1560, height: 680, start: 84, expected: 70 },
    { layout: "stacked", width: 1560, height: 380, start: 64, expected: 52 },
    { layout: "split", width: 760, height: 700, start: 72, expected: 52 },
  ])("$layout layout → $expected", ({ width, height, start, expected }) => {
    expect(fitScriptureSize(passage, width, height, start)).toBe(expected);
  });

  it("wraps the single layout at 44 characters into 7 lines", () => {
    const wrapped = wrapLines(passage, Math.floor(1560 / (0.5 * 70)));
    expect(wrapped).toHaveLength(7);
    expect(Math.max(...wrapped.map((l) => l.length))).toBe(44);
  });

  it("never goes below 30 and keeps even sizes from an even start", () => {
    const huge = { lines: [Array.from({ length: 2000 }, () => "abcd").join(" ")] };
    expect(fitScriptureSize(huge, 1560, 680)).toBe(30);
    expect(fitScriptureSize({ lines: ["Court."] }, 1560, 680)).toBe(96);
  });
});
