// Countdown figures, computed with the displaying page's own clock.
import { clockTime } from "../sync/clockTime";
import type { Slide } from "../sync/liveState";

type CountdownFields = Pick<Slide, "countdownSec" | "countdownUntil">;

const HOUR_MS = 3_600_000;
/** A clock time this long past when the slide went on air means that time tomorrow. */
const PAST_UNTIL_TOMORROW_MS = 12 * HOUR_MS;

/**
 * When a countdown to a clock time ends, on the local clock: that time on the day the slide went
 * on air, or the next day when it was already long past (put on air at 23:50 for 00:10). A time
 * only just past ends at once: the service has begun.
 */
export function countdownEnd(until: string, programAt: number): number | null {
  const time = clockTime(until);
  if (!time) return null;
  const end = new Date(programAt);
  end.setHours(time.hours, time.minutes, 0, 0);
  if (programAt - end.getTime() > PAST_UNTIL_TOMORROW_MS) end.setDate(end.getDate() + 1);
  return end.getTime();
}

/** Whole seconds the countdown runs for, from `programAt`; the ring's full turn. */
export function countdownTotal(slide: CountdownFields, programAt: number): number {
  const end =
    slide.countdownUntil === undefined ? null : countdownEnd(slide.countdownUntil, programAt);
  if (end === null) return slide.countdownSec ?? 0;
  return Math.max(0, Math.ceil((end - programAt) / 1000));
}

/**
 * Whole seconds left of a countdown slide that went on air at `programAt`: of its length, or
 * until its clock time (read on this page's clock, whatever the control room's says).
 */
export function countdownRemaining(slide: CountdownFields, now: number, programAt: number): number {
  const end =
    slide.countdownUntil === undefined ? null : countdownEnd(slide.countdownUntil, programAt);
  const leftMs = end === null ? (slide.countdownSec ?? 0) * 1000 - (now - programAt) : end - now;
  return Math.max(0, Math.ceil(leftMs / 1000));
}

/** "jusqu'à 10 h 30", "jusqu'à 9 h": a countdown to a clock time, as the room names it. */
export function untilLabel(until: string): string {
  const time = clockTime(until);
  if (!time) return "";
  const minutes = time.minutes === 0 ? "" : ` ${String(time.minutes).padStart(2, "0")}`;
  return `jusqu'à ${time.hours} h${minutes}`;
}

/** The figure of a countdown not running (an export): its length, or the clock time it ends at. */
export function restingFigure(slide: CountdownFields): string {
  return clockTime(slide.countdownUntil)
    ? slide.countdownUntil!
    : formatMinSec(slide.countdownSec ?? 0);
}

/** "m:ss"; minutes are not padded and may exceed 59. */
export function formatMinSec(seconds: number): string {
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

/** The clock a slide is drawn with: only a countdown reads it, so other slides get a constant
 * and are not redrawn on every tick. */
export function slideClock(slide: Pick<Slide, "kind"> | null, now: number): number {
  return slide?.kind === "countdown" ? now : 0;
}
