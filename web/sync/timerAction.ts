// The stage timer's start, stop and reset, as the control room applies them; the reading pages
// only count the time of the record they get.
import { stoppedTimer, type StageTimer, type TimerAction } from "./liveState";

/** Next timer for `action`; the very same record when nothing changes. Never mutates. */
export function applyTimerAction(
  timer: StageTimer,
  action: TimerAction,
  now: number = Date.now(),
): StageTimer {
  if (action === "reset") {
    const zeroed = !timer.running && timer.startedAt === null && timer.elapsedMs === 0;
    return zeroed ? timer : stoppedTimer();
  }
  if (action === "start") {
    if (timer.running) return timer;
    return { running: true, startedAt: now, elapsedMs: timer.elapsedMs };
  }
  if (!timer.running || timer.startedAt === null) return timer;
  return { running: false, startedAt: null, elapsedMs: timer.elapsedMs + (now - timer.startedAt) };
}
