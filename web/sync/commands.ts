// What remotes and external tools ask of the control room, and the check at that boundary.
import type { TimerAction } from "./liveState";

export type Command =
  | { type: "next" }
  | { type: "prev" }
  | { type: "nextItem" }
  | { type: "prevItem" }
  | { type: "goto"; index: number }
  /** Sends what waits in the room's preview on air. */
  | { type: "sendPreview" }
  | { type: "clear" }
  | { type: "blackout"; on?: boolean }
  | { type: "logo"; on?: boolean }
  | { type: "dualLook"; on?: boolean }
  | { type: "stageMessage"; message: string }
  | { type: "timer"; action: TimerAction }
  /** The speaker's countdown in whole minutes; 0 or less turns it back into a stopwatch. */
  | { type: "speakerLength"; minutes: number }
  | { type: "stageChords"; on?: boolean }
  | { type: "transpose"; by: number }
  | { type: "capo"; fret: number }
  | { type: "bible"; reference: string; version?: string };

const timerActions: readonly TimerAction[] = ["start", "stop", "reset"];

type Fields = Record<string, unknown>;

// Absent or null both mean "toggle".
function optionalBoolean(fields: Fields): { on?: boolean } | undefined {
  if (fields.on === undefined || fields.on === null) return {};
  return typeof fields.on === "boolean" ? { on: fields.on } : undefined;
}

/**
 * A clean `Command` from an untrusted record, or undefined when its type is unknown or a field
 * has the wrong type. Fields outside the vocabulary are left out of the result.
 */
export function parseCommand(value: unknown): Command | undefined {
  if (!value || typeof value !== "object" || Array.isArray(value)) return undefined;
  const fields = value as Fields;
  switch (fields.type) {
    case "next":
    case "prev":
    case "nextItem":
    case "prevItem":
    case "sendPreview":
    case "clear":
      return { type: fields.type };
    case "goto":
      return Number.isInteger(fields.index)
        ? { type: "goto", index: fields.index as number }
        : undefined;
    case "blackout":
    case "logo":
    case "dualLook":
    case "stageChords": {
      const on = optionalBoolean(fields);
      return on && { type: fields.type, ...on };
    }
    case "stageMessage":
      return typeof fields.message === "string"
        ? { type: "stageMessage", message: fields.message }
        : undefined;
    case "transpose":
      return Number.isInteger(fields.by)
        ? { type: "transpose", by: fields.by as number }
        : undefined;
    case "capo":
      return Number.isInteger(fields.fret)
        ? { type: "capo", fret: fields.fret as number }
        : undefined;
    case "timer":
      return timerActions.includes(fields.action as TimerAction)
        ? { type: "timer", action: fields.action as TimerAction }
        : undefined;
    case "speakerLength":
      return Number.isInteger(fields.minutes)
        ? { type: "speakerLength", minutes: fields.minutes as number }
        : undefined;
    case "bible": {
      if (typeof fields.reference !== "string") return undefined;
      // A null version is no version: the preferences' version, as when it is absent.
      if (fields.version === undefined || fields.version === null)
        return { type: "bible", reference: fields.reference };
      if (typeof fields.version !== "string") return undefined;
      return { type: "bible", reference: fields.reference, version: fields.version };
    }
    default:
      return undefined;
  }
}
