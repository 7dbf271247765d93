// The binding every reading page uses: one sync client, the state the newest-wins rule keeps,
// and the connection figures the page shows.
import type { Command } from "./commands";
import { acceptIncoming, defaultLiveState, type LiveState } from "./liveState";
import type { SyncRole } from "./messages";
import { SyncClient, type SyncStatus } from "./syncClient";

export type LiveSnapshot = {
  readonly state: LiveState;
  readonly status: SyncStatus;
  readonly controlConnected: boolean;
};

export function initialLiveSnapshot(): LiveSnapshot {
  return { state: defaultLiveState(), status: "connecting", controlConnected: false };
}

export type ReadingRole = Exclude<SyncRole, "control">;

export class LiveSubscription {
  /** A new record on every change, so React's external-store hook can compare by identity. */
  snapshot: LiveSnapshot = initialLiveSnapshot();
  private client: SyncClient | undefined;
  private unsubscribe: Array<() => void> = [];
  private readonly listeners = new Set<() => void>();

  constructor(
    readonly role: ReadingRole,
    private readonly createClient: (role: ReadingRole) => SyncClient = (r) => new SyncClient(r),
  ) {}

  get state(): LiveState {
    return this.snapshot.state;
  }
  get status(): SyncStatus {
    return this.snapshot.status;
  }
  get controlConnected(): boolean {
    return this.snapshot.controlConnected;
  }

  /** Creates the page's client and starts listening; called once when the page starts. */
  start(): void {
    if (this.client) return;
    const client = this.createClient(this.role);
    this.client = client;
    this.unsubscribe = [
      client.on((message) => {
        if (message.type !== "welcome" && message.type !== "state") return;
        const state = acceptIncoming(this.snapshot.state, message);
        if (state !== this.snapshot.state) this.update({ state });
      }),
      client.onStatus(() =>
        this.update({ status: client.status, controlConnected: client.controlConnected }),
      ),
    ];
    // The client may have settled before we subscribed (no server base gives "local" at once).
    this.update({ status: client.status, controlConnected: client.controlConnected });
  }

  /** Unsubscribes and closes the client; called when the page ends. */
  stop(): void {
    for (const off of this.unsubscribe.splice(0)) off();
    this.client?.close();
    this.client = undefined;
  }

  send(command: Command): void {
    this.client?.command(command);
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private update(change: Partial<LiveSnapshot>): void {
    const next = { ...this.snapshot, ...change };
    const s = this.snapshot;
    if (
      next.state === s.state &&
      next.status === s.status &&
      next.controlConnected === s.controlConnected
    ) {
      return;
    }
    this.snapshot = next;
    for (const listener of [...this.listeners]) listener();
  }
}
