// The connection of one page to the relay's `/ws`, with the browser's broadcast channel beside it
// so windows of one browser keep working together when no relay answers.
import { currentAccessKey, currentRoomId, isCloudMode } from "./page/rooms";
import type { Command } from "./commands";
import type { LiveState } from "./liveState";
import {
  parseFrame,
  parseMessage,
  type ChannelRecord,
  type CommandMessage,
  type HelloMessage,
  type StateMessage,
  type SyncMessage,
  type SyncRole,
} from "./messages";
import { resolveServerBase } from "./serverBase";

export type SyncStatus = "connecting" | "online" | "local" | "denied";

const CHANNEL_NAME = "tavelunelive";
const RECONNECT_FIRST_DELAY_MS = 400;
const RECONNECT_MAX_DELAY_MS = 5_000;
/** Close code by which a relay refuses the key of a "hello". */
const CLOSE_DENIED = 4401;
const SOCKET_OPEN = 1;

/** The part of a WebSocket the client uses; tests pass their own. */
export type SocketLike = {
  readonly readyState: number;
  onopen: (() => void) | null;
  onmessage: ((event: { data: unknown }) => void) | null;
  onclose: ((event: { code: number }) => void) | null;
  onerror: (() => void) | null;
  send(text: string): void;
  close(): void;
};

/** The part of a BroadcastChannel the client uses. */
export type ChannelLike = {
  onmessage: ((event: { data: unknown }) => void) | null;
  postMessage(record: unknown): void;
  close(): void;
};

/** The page's surroundings, replaceable in tests. */
export type SyncEnvironment = {
  createSocket: (url: string) => SocketLike;
  /** Undefined where the engine has no broadcast channels. */
  createChannel: (name: string) => ChannelLike | undefined;
  isCloudMode: () => boolean;
  currentRoomId: () => string | undefined;
  currentAccessKey: () => string | undefined;
};

const browserEnvironment: SyncEnvironment = {
  createSocket: (url) => new WebSocket(url) as unknown as SocketLike,
  createChannel: (name) => {
    if (typeof BroadcastChannel !== "function") return undefined;
    try {
      return new BroadcastChannel(name) as unknown as ChannelLike;
    } catch {
      return undefined;
    }
  },
  isCloudMode,
  currentRoomId,
  currentAccessKey,
};

export type MessageListener = (message: SyncMessage) => void;
export type StatusListener = () => void;

function report(error: unknown) {
  // One failing listener must not keep the message from the others.
  if (typeof reportError === "function") reportError(error);
  else console.error(error);
}

export class SyncClient {
  readonly role: SyncRole;
  readonly base: string;
  status: SyncStatus = "connecting";
  controlConnected = false;
  clients = 0;
  /**
   * For a control room: whether the relay forwards its states to the screens and its commands to
   * it. True until a relay says otherwise (a relay that predates the field never does), and again
   * once the socket closes.
   */
  active = true;
  ws: SocketLike | undefined;
  bc: ChannelLike | undefined;
  readonly listeners = new Set<MessageListener>();
  readonly statusListeners = new Set<StatusListener>();
  retry = 0;
  closed = false;
  timer: ReturnType<typeof setTimeout> | undefined;
  private readonly env: SyncEnvironment;

  constructor(role: SyncRole, base?: string, env: Partial<SyncEnvironment> = {}) {
    this.role = role;
    this.base = base ?? resolveServerBase();
    this.env = { ...browserEnvironment, ...env };
    this.bc = this.env.createChannel(CHANNEL_NAME);
    if (this.bc) this.bc.onmessage = (event) => this.onBroadcast(event.data);
    this.connect();
  }

  /** Whether the page's own socket is open (not merely created). */
  get socketOpen(): boolean {
    return this.ws?.readyState === SOCKET_OPEN;
  }

  connect(): void {
    if (this.closed || !this.base) {
      this.setStatus("local");
      return;
    }
    const room = this.env.currentRoomId();
    const url = `${this.base.replace(/^http/, "ws")}/ws${room ? `?room=${room}` : ""}`;
    let ws: SocketLike;
    try {
      ws = this.env.createSocket(url);
    } catch {
      this.scheduleReconnect();
      return;
    }
    this.ws = ws;
    ws.onopen = () => {
      this.retry = 0;
      const hello: HelloMessage = { type: "hello", role: this.role };
      if (this.env.isCloudMode()) {
        const key = this.env.currentAccessKey();
        if (key) hello.key = key;
      }
      this.send(hello);
    };
    ws.onmessage = (event) => {
      if (typeof event.data !== "string") return;
      const message = parseFrame(event.data);
      if (!message) return;
      if (message.type === "welcome" || message.type === "presence") {
        this.controlConnected = message.controlConnected;
        this.clients = message.clients;
        this.active = message.active ?? true;
        this.setStatus("online");
      }
      this.emit(message);
    };
    ws.onclose = (event) => this.onSocketClose(ws, event.code);
    ws.onerror = () => ws.close();
  }

  private onSocketClose(ws: SocketLike, code: number): void {
    if (this.ws === ws) this.ws = undefined;
    this.active = true;
    if (code === CLOSE_DENIED || (this.env.isCloudMode() && !this.env.currentRoomId())) {
      this.closed = true;
      this.setStatus("denied");
      return;
    }
    this.setStatus(this.bc ? "local" : "connecting");
    this.scheduleReconnect();
  }

  scheduleReconnect(): void {
    if (this.closed) return;
    clearTimeout(this.timer);
    const delay = Math.min(RECONNECT_MAX_DELAY_MS, RECONNECT_FIRST_DELAY_MS * 2 ** this.retry);
    this.timer = setTimeout(() => {
      this.timer = undefined;
      this.retry += 1;
      this.connect();
    }, delay);
  }

  onBroadcast(data: unknown): void {
    const record = data && typeof data === "object" ? (data as Partial<ChannelRecord>) : {};
    const message = parseMessage(record.msg);
    if (message?.type === "state" && this.role !== "control") this.emit(message);
    else if (message?.type === "command" && this.role === "control" && !this.socketOpen) {
      this.emit(message);
    }
  }

  /** Writes the message on the socket when it is open; drops it otherwise. */
  send(message: SyncMessage): void {
    if (this.ws && this.socketOpen) this.ws.send(JSON.stringify(message));
  }

  private post(msg: StateMessage | CommandMessage): void {
    const record: ChannelRecord = { from: this.role, msg };
    try {
      this.bc?.postMessage(record);
    } catch (error) {
      report(error);
    }
  }

  /** The control room's publish: to the relay and to the other windows, every time. */
  publish(state: LiveState): void {
    const message: StateMessage = { type: "state", state };
    this.send(message);
    this.post(message);
  }

  /** A command goes through the relay when the socket is open, otherwise on the channel. */
  command(command: Command): void {
    const message: CommandMessage = { type: "command", command };
    if (this.socketOpen) this.send(message);
    else this.post(message);
  }

  /**
   * A control room on standby asks the relay to put it on air. The relay reads frames in order,
   * so what this room sends next is already on air; the next presence confirms it.
   */
  takeOver(): void {
    if (!this.socketOpen) return;
    this.send({ type: "takeOver" });
    this.active = true;
  }

  /** The control room tells the relay how a command it was asked to answer went. */
  answerCommand(answerId: number, error?: string): void {
    this.send(
      error === undefined
        ? { type: "commandAnswer", answerId, ok: true }
        : { type: "commandAnswer", answerId, ok: false, error },
    );
  }

  /** The on-air control room hands its live item to the relay for the other control rooms. */
  sendLiveItem(item: object): void {
    this.send({ type: "liveItem", item: item as Record<string, unknown> });
  }

  on(listener: MessageListener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  onStatus(listener: StatusListener): () => void {
    this.statusListeners.add(listener);
    return () => this.statusListeners.delete(listener);
  }

  emit(message: SyncMessage): void {
    for (const listener of [...this.listeners]) {
      try {
        listener(message);
      } catch (error) {
        report(error);
      }
    }
  }

  /** Stores the status and tells every status listener, also when it did not change. */
  setStatus(status: SyncStatus): void {
    this.status = status;
    for (const listener of [...this.statusListeners]) {
      try {
        listener();
      } catch (error) {
        report(error);
      }
    }
  }

  close(): void {
    this.closed = true;
    clearTimeout(this.timer);
    this.timer = undefined;
    const ws = this.ws;
    this.ws = undefined;
    if (ws) {
      // The page is done with this client: a late close event must not reach its listeners.
      ws.onopen = null;
      ws.onmessage = null;
      ws.onerror = null;
      ws.onclose = null;
      ws.close();
    }
    this.bc?.close();
    this.bc = undefined;
  }
}
