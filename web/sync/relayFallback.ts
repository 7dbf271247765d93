// While no control room is connected the relay changes a few fields of its kept state by itself
// (blackout, logo, the stage message and timer, and a clear). A control room that comes back must
// carry those changes over rather than undo them with its own older record.
import type { LiveState } from "./liveState";

/**
 * The patch a control room applies on "welcome" when the relay's kept state is newer than its
 * own record: the fields the relay may have changed, taken from the kept state. Undefined when
 * the own record is at least as new; it is then re-sent unchanged.
 */
export function keptFallbackPatch(
  own: LiveState,
  kept: LiveState | null,
): Partial<LiveState> | undefined {
  if (!kept || kept.updatedAt <= own.updatedAt) return undefined;
  const patch: Partial<LiveState> = {
    blackout: kept.blackout,
    logo: kept.logo,
    stage: { message: kept.stage.message, timer: kept.stage.timer },
  };
  // A clear empties the program and keeps the live item. An empty program without an item is a
  // relay that started again from the defaults: the show's program stays.
  if (kept.program === null && kept.item !== null && own.program !== null) {
    Object.assign(patch, { program: null, next: null, index: -1 });
  }
  return patch;
}
