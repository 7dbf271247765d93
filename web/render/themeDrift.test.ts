import { describe, expect, it } from "vitest";
import { blobPoseAt, easeInOut } from "./themeDrift";
import { blobPlacements } from "./themes";

const [first, second] = blobPlacements;

describe("blobPoseAt", () => {
  // Blob 1: 1300 wide at (-250, -350), centre (400, 300); 24 s each way. Blob 2: 1100 wide at
  // (950, 250), centre (1500, 800); 38 s, starting backwards.
  it.each([
    { p: first, ms: 0, pose: { cx: 400 - 78, cy: 300 - 52, diameter: 1300 }, note: "start" },
    { p: first, ms: 12_000, pose: { cx: 465, cy: 378, diameter: 1456 }, note: "middle key" },
    { p: first, ms: 24_000, pose: { cx: 361, cy: 404, diameter: 1352 }, note: "last key" },
    { p: first, ms: 36_000, pose: { cx: 465, cy: 378, diameter: 1456 }, note: "on its way back" },
    { p: first, ms: 48_000, pose: { cx: 322, cy: 248, diameter: 1300 }, note: "a whole cycle" },
    { p: second, ms: 0, pose: { cx: 1467, cy: 888, diameter: 1144 }, note: "reversed start" },
    { p: second, ms: 38_000, pose: { cx: 1434, cy: 756, diameter: 1100 }, note: "reversed end" },
    { p: first, ms: -12_000, pose: { cx: 465, cy: 378, diameter: 1456 }, note: "before zero" },
  ])("$note", ({ p, ms, pose }) => {
    const got = blobPoseAt(p, ms);
    expect(got.cx).toBeCloseTo(pose.cx, 6);
    expect(got.cy).toBeCloseTo(pose.cy, 6);
    expect(got.diameter).toBeCloseTo(pose.diameter, 6);
  });

  it("eases in and out between key frames", () => {
    // A quarter of the way from the first key to the middle one is less than a quarter of the way.
    const start = blobPoseAt(first, 0).cx;
    const middle = blobPoseAt(first, 12_000).cx;
    const quarter = (blobPoseAt(first, 3_000).cx - start) / (middle - start);
    expect(quarter).toBeCloseTo(easeInOut(0.25), 9);
    expect(quarter).toBeGreaterThan(0.1);
    expect(quarter).toBeLessThan(0.25);
    expect(easeInOut(0.5)).toBeCloseTo(0.5, 6);
  });
});
