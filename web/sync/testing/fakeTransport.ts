// Stand-ins for the WebSocket and the broadcast channel, driven by the test: the test opens,
// feeds and closes sockets as the relay would, and channels of one hub reach each other.
import type { ChannelLike, SocketLike, SyncEnvironment } from "../syncClient";

const CONNECTING = 0;
const OPEN = 1;
const CLOSED = 3;
/** What a browser reports when the page itself closes a socket without a code. */
const CLOSE_NO_STATUS = 1005;

export class FakeSocket implements SocketLike {
  readyState = CONNECTING;
  onopen: (() => void) | null = null;
  onmessage: ((event: { data: unknown }) => void) | null = null;
  onclose: ((event: { code: number }) => void) | null = null;
  onerror: (() => void) | null = null;
  readonly sent: unknown[] = [];

  constructor(readonly url: string) {}

  send(text: string) {
    if (this.readyState !== OPEN) throw new Error("send on a socket that is not open");
    this.sent.push(JSON.parse(text));
  }
  close() {
    this.drop(CLOSE_NO_STATUS);
  }

  // Relay side.
  open() {
    this.readyState = OPEN;
    this.onopen?.();
  }
  receive(frame: unknown) {
    this.onmessage?.({ data: typeof frame === "string" ? frame : JSON.stringify(frame) });
  }
  receiveRaw(data: unknown) {
    this.onmessage?.({ data });
  }
  drop(code = 1006) {
    if (this.readyState === CLOSED) return;
    this.readyState = CLOSED;
    this.onclose?.({ code });
  }
  fail() {
    this.onerror?.();
  }
}

export class ChannelHub {
  readonly channels = new Set<FakeChannel>();
  create = (name: string): FakeChannel => new FakeChannel(this, name);
}

export class FakeChannel implements ChannelLike {
  onmessage: ((event: { data: unknown }) => void) | null = null;
  closed = false;
  readonly posted: unknown[] = [];

  constructor(
    private readonly hub: ChannelHub,
    readonly name: string,
  ) {
    hub.channels.add(this);
  }

  postMessage(record: unknown) {
    if (this.closed) throw new DOMException("channel closed", "InvalidStateError");
    this.posted.push(record);
    // Delivered as a structured copy to every other open channel of the same name.
    for (const other of this.hub.channels) {
      if (other !== this && other.name === this.name && !other.closed) {
        other.onmessage?.({ data: structuredClone(record) });
      }
    }
  }
  close() {
    this.closed = true;
    this.hub.channels.delete(this);
  }
}

export type FakeWorld = {
  sockets: FakeSocket[];
  hub: ChannelHub;
  env: Partial<SyncEnvironment> & Pick<SyncEnvironment, "createSocket" | "createChannel">;
  /** The newest socket a client created. */
  last: () => FakeSocket;
};

export function fakeWorld(
  overrides: Partial<SyncEnvironment> = {},
  options: { channels?: boolean } = {},
): FakeWorld {
  const sockets: FakeSocket[] = [];
  const hub = new ChannelHub();
  const env = {
    createSocket: (url: string) => {
      const socket = new FakeSocket(url);
      sockets.push(socket);
      return socket;
    },
    createChannel: (name: string) => (options.channels === false ? undefined : hub.create(name)),
    isCloudMode: () => false,
    currentRoomId: () => undefined,
    currentAccessKey: () => undefined,
    ...overrides,
  };
  return {
    sockets,
    hub,
    env,
    last: () => {
      const socket = sockets.at(-1);
      if (!socket) throw new Error("no socket was created");
      return socket;
    },
  };
}
