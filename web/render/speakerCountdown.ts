// The speaker's countdown as the stage display shows it: time left, amber near the end,
// red past zero with the overrun counted up.
import type { StageInfo, StageTimer } from "../sync/liveState";
import { timerElapsedMs } from "../sync/liveState";
import { formatMinSec } from "./countdown";

/** Time left at which the countdown turns amber, so the speaker can wrap up. */
export const SPEAKER_WARNING_MS = 2 * 60_000;

export type SpeakerPhase = "normal" | "warning" | "overrun";

export type SpeakerCountdown = { phase: SpeakerPhase; text: string };

/** The countdown of a `lengthMs` talk measured by `timer` at `now`. */
export function speakerCountdown(
  timer: StageTimer,
  lengthMs: number,
  now: number,
): SpeakerCountdown {
  const remainingMs = lengthMs - timerElapsedMs(timer, now);
  if (remainingMs < 0) {
    // Whole seconds over, so "+0:00" never shows once the speaker has run out of time.
    return {
      phase: "overrun",
      text: `+${formatMinSec(Math.max(1, Math.floor(-remainingMs / 1000)))}`,
    };
  }
  // Rounded up: the display reads 0:00 only when the time is really up.
  const text = formatMinSec(Math.ceil(remainingMs / 1000));
  return { phase: remainingMs <= SPEAKER_WARNING_MS ? "warning" : "normal", text };
}

/**
 * The stage timer's figure as the room and the remote show it: the speaker's countdown when a
 * length is set (with its phase), else the time run so far.
 */
export function stageTimerFigure(
  stage: Pick<StageInfo, "timer" | "speakerLengthMs">,
  now: number,
): { text: string; phase?: SpeakerPhase } {
  if (stage.speakerLengthMs) return speakerCountdown(stage.timer, stage.speakerLengthMs, now);
  return { text: formatMinSec(Math.floor(timerElapsedMs(stage.timer, now) / 1000)) };
}
