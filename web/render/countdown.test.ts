import { describe, expect, it } from "vitest";
import { countdownRemaining, formatMinSec } from "./countdown";

const AT = 1_700_000_000_000;

describe("countdownRemaining and formatMinSec", () => {
  it.each([
    { sec: 300, after: 0, expected: "5:00" },
    { sec: 300, after: 200, expected: "5:00" },
    { sec: 300, after: 1000, expected: "4:59" },
    { sec: 300, after: 299_001, expected: "0:01" },
    { sec: 300, after: 300_000, expected: "0:00" },
    { sec: 300, after: 900_000, expected: "0:00" },
    { sec: 4500, after: 0, expected: "75:00" },
    { sec: undefined, after: 0, expected: "0:00" },
    { sec: 300, after: -5000, expected: "5:05", note: "a control-room clock ahead of ours" },
  ])("$sec s at +$after ms reads $expected", ({ sec, after, expected }) => {
    expect(formatMinSec(countdownRemaining({ countdownSec: sec }, AT + after, AT))).toBe(expected);
  });

  it.each([
    [0, "0:00"],
    [7, "0:07"],
    [59, "0:59"],
    [60, "1:00"],
    [3599, "59:59"],
    [3600, "60:00"],
  ])("formatMinSec(%i) = %s", (seconds, expected) => {
    expect(formatMinSec(seconds)).toBe(expected);
  });
});
