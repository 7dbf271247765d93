// What a control room on air does with the relay's kept state when the relay welcomes it, at
// start and after every reconnection. The screens already show the kept state: a room that has
// made no change of its own takes it as its record, so a reload, a reopened window or a
// reconnection changes nothing on any screen. Only the operator's own actions change a screen.
import type { LiveState } from "../../sync/liveState";

export type WelcomeStep =
  /** Send the room's own record again, unchanged (the relay holds nothing, or older). */
  | { step: "resend" }
  /** The kept record becomes the room's own; nothing is published. */
  | { step: "adopt"; live: LiveState }
  /** The relay made a record of its own over the room's show: carry its changes into the show. */
  | { step: "carry"; patch: Partial<LiveState> };

/**
 * `authored`: whether this room has put a record of its own on air since it started (a change,
 * a take-over or an adopted record). A room that just started has not: its start-up record is
 * only its saved look and must never replace the show.
 */
export function welcomeStep(
  own: LiveState,
  authored: boolean,
  kept: LiveState | null,
): WelcomeStep {
  if (!kept) return { step: "resend" };
  if (!authored) return { step: "adopt", live: kept };
  if (kept.updatedAt <= own.updatedAt) return { step: "resend" };
  // A relay that started again holds nothing; a remote acting meanwhile makes it build a record
  // from the defaults (no program, no item). The show's program stays, with what the remote did.
  if (kept.program === null && kept.item === null && own.program !== null) {
    return {
      step: "carry",
      patch: { blackout: kept.blackout, logo: kept.logo, stage: kept.stage },
    };
  }
  return { step: "adopt", live: kept };
}
