// The `/ws` envelope and the broadcast-channel record, checked at the edge so listeners can
// trust the type.
import { parseCommand, type Command } from "./commands";
import type { LiveState } from "./liveState";
import { readLiveState } from "./readLiveState";

export type SyncRole = "control" | "output" | "remote";
const syncRoles: readonly SyncRole[] = ["control", "output", "remote"];

export type HelloMessage = { type: "hello"; role: SyncRole; key?: string };
/**
 * Presence figures. `active` is told to control rooms only: whether their states are the ones
 * that reach the screens (false for a control room on standby behind another one).
 */
export type PresenceFigures = { controlConnected: boolean; clients: number; active?: boolean };
/** `state` is null while the relay holds no state yet. */
export type WelcomeMessage = { type: "welcome"; state: LiveState | null } & PresenceFigures;
export type PresenceMessage = { type: "presence" } & PresenceFigures;
export type StateMessage = { type: "state"; state: LiveState };
/**
 * `answerId`: the relay waits for the control room's answer to this command (an external tool's
 * request to show a passage), given back as a "commandAnswer" of that id.
 */
export type CommandMessage = { type: "command"; command: Command; answerId?: number };
/** Whether the control room could do the command; `error` is its message when it could not. */
export type CommandAnswerMessage = {
  type: "commandAnswer";
  answerId: number;
  ok: boolean;
  error?: string;
};
/** A control room on standby asks to become the one on air. */
export type TakeOverMessage = { type: "takeOver" };
/**
 * The on-air control room's live item in full, which the relay keeps and hands to the other
 * control rooms so they can carry on from the slide on air. Its shape is the control room's
 * `Item`, checked by the receiving room.
 */
export type LiveItemMessage = { type: "liveItem"; item: Record<string, unknown> };

export type SyncMessage =
  | HelloMessage
  | WelcomeMessage
  | PresenceMessage
  | StateMessage
  | CommandMessage
  | TakeOverMessage
  | LiveItemMessage
  | CommandAnswerMessage;

/** What windows of one browser exchange on the broadcast channel, as structured records. */
export type ChannelRecord = { from: SyncRole; msg: StateMessage | CommandMessage };

type Fields = Record<string, unknown>;

function presenceFigures(r: Fields): PresenceFigures {
  const figures: PresenceFigures = {
    controlConnected: r.controlConnected === true,
    clients: typeof r.clients === "number" && Number.isFinite(r.clients) ? r.clients : 0,
  };
  if (typeof r.active === "boolean") figures.active = r.active;
  return figures;
}

/**
 * A checked message from an untrusted record, or undefined when it is not one: an unknown type,
 * a "state" without a state record, a "command" that fails the command check.
 */
export function parseMessage(value: unknown): SyncMessage | undefined {
  if (!value || typeof value !== "object" || Array.isArray(value)) return undefined;
  const r = value as Fields;
  switch (r.type) {
    case "hello": {
      if (!syncRoles.includes(r.role as SyncRole)) return undefined;
      const hello: HelloMessage = { type: "hello", role: r.role as SyncRole };
      if (typeof r.key === "string") hello.key = r.key;
      return hello;
    }
    case "welcome":
      return { type: "welcome", ...presenceFigures(r), state: readLiveState(r.state) ?? null };
    case "presence":
      return { type: "presence", ...presenceFigures(r) };
    case "state": {
      const state = readLiveState(r.state);
      return state && { type: "state", state };
    }
    case "command": {
      const command = parseCommand(r.command);
      if (!command) return undefined;
      const message: CommandMessage = { type: "command", command };
      if (typeof r.answerId === "number" && Number.isSafeInteger(r.answerId))
        message.answerId = r.answerId;
      return message;
    }
    case "commandAnswer": {
      if (typeof r.answerId !== "number" || typeof r.ok !== "boolean") return undefined;
      const answer: CommandAnswerMessage = {
        type: "commandAnswer",
        answerId: r.answerId,
        ok: r.ok,
      };
      if (typeof r.error === "string") answer.error = r.error;
      return answer;
    }
    case "takeOver":
      return { type: "takeOver" };
    case "liveItem":
      return r.item && typeof r.item === "object" && !Array.isArray(r.item)
        ? { type: "liveItem", item: r.item as Record<string, unknown> }
        : undefined;
    default:
      return undefined;
  }
}

/** A text frame from the socket; a frame that is not JSON is dropped like any unknown one. */
export function parseFrame(text: string): SyncMessage | undefined {
  try {
    return parseMessage(JSON.parse(text));
  } catch {
    return undefined;
  }
}
