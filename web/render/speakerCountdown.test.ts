import { describe, expect, it } from "vitest";
import { speakerCountdown } from "./speakerCountdown";
import type { StageTimer } from "../sync/liveState";

const T0 = 1_700_000_000_000;
const TEN_MIN = 10 * 60_000;

describe("speakerCountdown", () => {
  const running = (elapsedMs: number, sinceMs: number): StageTimer => ({
    running: true,
    startedAt: T0 - sinceMs,
    elapsedMs,
  });
  const paused = (elapsedMs: number): StageTimer => ({
    running: false,
    startedAt: null,
    elapsedMs,
  });

  it.each([
    { note: "not started", timer: paused(0), phase: "normal", text: "10:00" },
    { note: "part-second left rounds up", timer: running(0, 500), phase: "normal", text: "10:00" },
    {
      note: "just above the warning",
      timer: running(0, 7 * 60_000 + 59_000),
      phase: "normal",
      text: "2:01",
    },
    {
      note: "two minutes left turns amber",
      timer: running(0, 8 * 60_000),
      phase: "warning",
      text: "2:00",
    },
    {
      note: "earlier runs count",
      timer: running(9 * 60_000, 30_000),
      phase: "warning",
      text: "0:30",
    },
    {
      note: "exactly zero is still amber",
      timer: running(0, TEN_MIN),
      phase: "warning",
      text: "0:00",
    },
    {
      note: "just past zero is red",
      timer: running(0, TEN_MIN + 200),
      phase: "overrun",
      text: "+0:01",
    },
    {
      note: "overrun counts up",
      timer: running(0, TEN_MIN + 83_000),
      phase: "overrun",
      text: "+1:23",
    },
    {
      note: "paused past zero stays red",
      timer: paused(TEN_MIN + 83_900),
      phase: "overrun",
      text: "+1:23",
    },
  ])("$note", ({ timer, phase, text }) => {
    expect(speakerCountdown(timer, TEN_MIN, T0)).toEqual({ phase, text });
  });
});
