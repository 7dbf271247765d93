// A copy of the library off the browser: after library changes the control room sends a snapshot
// to its relay, 30 s after the last change and at most once every 5 minutes, so a browser whose
// data is cleared loses at most a few minutes of work.

import type { StoreApi } from "zustand";
import type { ControlStore } from "./controlState";
import { libraryBackupParts } from "../library/libraryBackup";
import { isTransientItemId } from "../library/records";

/** Quiet time after the last change before a snapshot goes. */
export const SNAPSHOT_QUIET_MS = 30_000;
/** Least time between two snapshots, and most time a change waits for one. */
export const SNAPSHOT_INTERVAL_MS = 5 * 60_000;

export type SnapshotTimes = {
  /** First and last change not yet in a snapshot. */
  firstChange: number;
  lastChange: number;
  /** The previous attempt, sent or not; -Infinity before the first. */
  lastAttempt: number;
};

/** Quiet for 30 s (yet no change waits past 5 minutes), and 5 minutes after the previous one. */
export function snapshotDueAt({ firstChange, lastChange, lastAttempt }: SnapshotTimes): number {
  const settled = Math.min(lastChange + SNAPSHOT_QUIET_MS, firstChange + SNAPSHOT_INTERVAL_MS);
  return Math.max(settled, lastAttempt + SNAPSHOT_INTERVAL_MS);
}

/** Whether the library itself changed (not what is on air, the selection or a dialog). */
function libraryChanged(state: ControlStore, prev: ControlStore): boolean {
  if (
    state.programme !== prev.programme ||
    state.otherPlans !== prev.otherPlans ||
    state.bibles !== prev.bibles ||
    state.media !== prev.media ||
    state.biblePrefs !== prev.biblePrefs
  )
    return true;
  const { live } = state;
  const was = prev.live;
  if (
    live.background !== was.background ||
    live.transition !== was.transition ||
    live.dualLook !== was.dualLook ||
    live.brand !== was.brand
  )
    return true;
  if (state.items === prev.items) return false;
  // The transient scripture item comes and goes with every passage shown: not the library.
  const ids = Object.keys(state.items).filter((id) => !isTransientItemId(id));
  const before = Object.keys(prev.items).filter((id) => !isTransientItemId(id));
  return ids.length !== before.length || ids.some((id) => state.items[id] !== prev.items[id]);
}

export type SnapshotDeps = {
  /** Sends one snapshot; resolves to whether the relay kept it. */
  send: (body: Blob) => Promise<boolean>;
  now?: () => number;
};

/** Watches the store and sends snapshots; returns the way to stop. */
export function startLibrarySnapshots(
  store: StoreApi<ControlStore>,
  deps: SnapshotDeps,
): () => void {
  const now = deps.now ?? Date.now;
  const texts = new WeakMap<object, string>();
  let pending: { firstChange: number; lastChange: number } | undefined;
  let lastAttempt = -Infinity;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let sending = false;
  // Read through a function: changes made while a snapshot is sent set `pending` again.
  const latestChange = (carried: { lastChange: number }) =>
    pending?.lastChange ?? carried.lastChange;

  const schedule = () => {
    clearTimeout(timer);
    timer = undefined;
    if (!pending || sending) return;
    const delay = Math.max(0, snapshotDueAt({ ...pending, lastAttempt }) - now());
    timer = setTimeout(() => void flush(), delay);
  };

  async function flush(): Promise<void> {
    const carried = pending;
    if (!carried) return;
    pending = undefined;
    sending = true;
    lastAttempt = now();
    let sent = false;
    try {
      const backup = await store.getState().backupLibrary();
      const parts = libraryBackupParts(backup, texts);
      sent = await deps.send(new Blob(parts, { type: "application/json" }));
    } catch {
      sent = false;
    }
    sending = false;
    // Not kept: its changes wait for the next attempt, an interval later, with any made meanwhile.
    if (!sent) pending = { firstChange: carried.firstChange, lastChange: latestChange(carried) };
    schedule();
  }

  const unsubscribe = store.subscribe((state, prev) => {
    // The start-up load, the Bibles read last included, is not a change.
    if (!state.ready || !prev.ready || !prev.biblesRead || !libraryChanged(state, prev)) return;
    const at = now();
    pending = pending ? { ...pending, lastChange: at } : { firstChange: at, lastChange: at };
    schedule();
  });
  return () => {
    unsubscribe();
    clearTimeout(timer);
  };
}
