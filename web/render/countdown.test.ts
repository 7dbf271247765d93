import { describe, expect, it } from "vitest";
import {
  countdownEnd,
  countdownRemaining,
  countdownTotal,
  formatMinSec,
  untilLabel,
} from "./countdown";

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

describe("a countdown to a clock time", () => {
  // Local times, whatever the zone the tests run in.
  const at = (hours: number, minutes: number, seconds = 0, day = 10) =>
    new Date(2027, 0, day, hours, minutes, seconds).getTime();

  it.each([
    { note: "half an hour before", onAir: at(10, 0), now: at(10, 0), want: "30:00" },
    { note: "a second in", onAir: at(10, 0), now: at(10, 0, 1), want: "29:59" },
    { note: "the last second", onAir: at(10, 0), now: at(10, 29, 59), want: "0:01" },
    { note: "at the time", onAir: at(10, 0), now: at(10, 30), want: "0:00" },
    { note: "past the time: stays at zero", onAir: at(10, 0), now: at(10, 45), want: "0:00" },
    { note: "put on air just after the time", onAir: at(10, 35), now: at(10, 35), want: "0:00" },
    { note: "over an hour ahead", onAir: at(8, 0), now: at(8, 0), want: "150:00" },
    { note: "late at night: tomorrow's", onAir: at(23, 50), now: at(23, 50), want: "640:00" },
  ])("10:30, $note: $want", ({ onAir, now, want }) => {
    const slide = { countdownUntil: "10:30", countdownSec: 300 };
    expect(formatMinSec(countdownRemaining(slide, now, onAir))).toBe(want);
  });

  it("counts on this page's clock, not the control room's, and the ring spans from on air", () => {
    const slide = { countdownUntil: "00:10" };
    // The control room's clock a minute ahead: the end is still 00:10 here.
    expect(countdownRemaining(slide, at(0, 5, 0, 11), at(0, 6, 0, 11))).toBe(300);
    expect(countdownEnd("00:10", at(23, 50))).toBe(at(0, 10, 0, 11));
    expect(countdownTotal(slide, at(23, 50))).toBe(20 * 60);
  });

  it.each([
    ["10:30", "jusqu'à 10 h 30"],
    ["09:05", "jusqu'à 9 h 05"],
    ["18:00", "jusqu'à 18 h"],
    ["24:00", ""],
    ["9:30", ""],
  ])("names %s %j, and only whole clock times count", (until, label) => {
    expect(untilLabel(until)).toBe(label);
    expect(countdownEnd(until, at(8, 0)) === null).toBe(label === "");
  });
});
