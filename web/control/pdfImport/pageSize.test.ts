import { describe, expect, it } from "vitest";
import { pageSizeOnStage } from "./pageSize";

describe("pageSizeOnStage", () => {
  it.each([
    { note: "a 16:9 slide fills the stage", page: [960, 540], expected: [1920, 1080] },
    { note: "an A4 page stands the stage's height", page: [595, 842], expected: [763, 1080] },
    { note: "a 4:3 slide", page: [720, 540], expected: [1440, 1080] },
    { note: "a banner is as wide as the stage", page: [2000, 200], expected: [1920, 192] },
    { note: "a page of no size draws at the stage's", page: [0, 0], expected: [1920, 1080] },
  ])("$note", ({ page: [width, height], expected }) => {
    const size = pageSizeOnStage(width, height);
    expect([size.width, size.height]).toEqual(expected);
  });
});
