// A scripted relay client for browser tests: plays the control room (publishing states)
// or a remote (sending commands) when that page is not the subject of the test.
import WebSocket from "ws";

export type RelayMessage = { type: string; [field: string]: unknown };

const WAIT_TIMEOUT_MS = 5_000;

export class ScriptedClient {
  readonly received: RelayMessage[] = [];
  private waiters: Array<() => void> = [];

  private constructor(private readonly ws: WebSocket) {
    ws.on("message", (data) => {
      try {
        this.received.push(JSON.parse(data.toString()) as RelayMessage);
      } catch {
        return;
      }
      for (const wake of this.waiters.splice(0)) wake();
    });
  }

  /** Opens `/ws` on the relay (a cloud relay's `room`) and says hello with the given role. */
  static async connect(
    base: string,
    role: "control" | "output" | "remote",
    key?: string,
    room?: string,
  ) {
    const ws = new WebSocket(`${base.replace(/^http/, "ws")}/ws${room ? `?room=${room}` : ""}`);
    await new Promise<void>((resolve, reject) => {
      ws.once("open", () => resolve());
      ws.once("error", reject);
    });
    const client = new ScriptedClient(ws);
    ws.send(JSON.stringify(key ? { type: "hello", role, key } : { type: "hello", role }));
    await client.waitFor((m) => m.type === "welcome");
    return client;
  }

  send(message: RelayMessage) {
    this.ws.send(JSON.stringify(message));
  }

  publish(state: object) {
    this.send({ type: "state", state });
  }

  command(command: { type: string; [field: string]: unknown }) {
    this.send({ type: "command", command });
  }

  /** Resolves with the first received message (past or future) that matches. */
  async waitFor(match: (m: RelayMessage) => boolean, timeoutMs = WAIT_TIMEOUT_MS) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const found = this.received.find(match);
      if (found) return found;
      const left = deadline - Date.now();
      if (left <= 0) throw new Error("scripted client: expected message never arrived");
      await new Promise<void>((resolve) => {
        const timer = setTimeout(resolve, left);
        this.waiters.push(() => {
          clearTimeout(timer);
          resolve();
        });
      });
    }
  }

  async close() {
    if (this.ws.readyState === WebSocket.CLOSED) return;
    const closed = new Promise((r) => this.ws.once("close", r));
    this.ws.close();
    await closed;
  }
}
