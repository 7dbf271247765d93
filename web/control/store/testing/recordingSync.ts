// A stand-in for the control room's sync client: records what the store publishes and lets a
// test deliver relay messages and status changes.

import type { LiveState } from "../../../sync/liveState";
import type { SyncMessage } from "../../../sync/messages";
import type { MessageListener, StatusListener, SyncStatus } from "../../../sync/syncClient";
import type { ControlSync } from "../controlState";

export class RecordingSync implements ControlSync {
  status: SyncStatus = "connecting";
  clients = 0;
  active = true;
  controlConnected = false;
  /** How many times the room asked to take over. */
  takeOvers = 0;
  /** Copies of every published record, in order. */
  readonly published: LiveState[] = [];
  /** Ids of the live items handed to the relay, in order. */
  readonly liveItems: string[] = [];
  private readonly listeners = new Set<MessageListener>();
  private readonly statusListeners = new Set<StatusListener>();

  publish(state: LiveState): void {
    this.published.push(structuredClone(state));
  }

  takeOver(): void {
    this.takeOvers += 1;
    this.active = true;
  }

  /** Answers given to commands the relay asked to be answered, in order. */
  readonly answers: { answerId: number; error?: string }[] = [];

  answerCommand(answerId: number, error?: string): void {
    this.answers.push(error === undefined ? { answerId } : { answerId, error });
  }

  sendLiveItem(item: object): void {
    this.liveItems.push((item as { id: string }).id);
  }

  on(listener: MessageListener): () => boolean {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  onStatus(listener: StatusListener): () => boolean {
    this.statusListeners.add(listener);
    return () => this.statusListeners.delete(listener);
  }

  deliver(message: SyncMessage): void {
    // As the real client: a welcome or presence updates the figures and the status first.
    if (message.type === "welcome" || message.type === "presence") {
      this.active = message.active ?? true;
      this.controlConnected = message.controlConnected;
      this.setStatus("online", message.clients);
    }
    for (const listener of this.listeners) listener(message);
  }

  setStatus(status: SyncStatus, clients = this.clients): void {
    this.status = status;
    this.clients = clients;
    for (const listener of this.statusListeners) listener();
  }

  get last(): LiveState | undefined {
    return this.published.at(-1);
  }
}
