// Countdown figures, computed with the displaying page's own clock.
import type { Slide } from "../sync/liveState";

/** Whole seconds left of a countdown slide that went on air at `programAt`. */
export function countdownRemaining(
  slide: Pick<Slide, "countdownSec">,
  now: number,
  programAt: number,
): number {
  const totalMs = (slide.countdownSec ?? 0) * 1000;
  return Math.max(0, Math.ceil((totalMs - (now - programAt)) / 1000));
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
