import { IDBFactory, IDBKeyRange } from "fake-indexeddb";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createControlStore } from "./controlStore";
import { LibraryDb } from "../library/libraryDb";
import { readLibraryBackup } from "../library/libraryBackup";
import {
  SNAPSHOT_INTERVAL_MS,
  SNAPSHOT_QUIET_MS,
  snapshotDueAt,
  startLibrarySnapshots,
} from "./librarySnapshots";
import { newAnnouncementItem } from "../library/itemTemplates";
import { RecordingSync } from "./testing/recordingSync";

const stops: (() => void)[] = [];
const dbs: LibraryDb[] = [];
afterEach(() => {
  stops.splice(0).forEach((stop) => stop());
  dbs.splice(0).forEach((db) => db.close());
  vi.useRealTimers();
});

const S = 1000;
const MIN = 60 * S;

describe("snapshotDueAt", () => {
  it.each([
    ["30 s after a lone change", { firstChange: 0, lastChange: 0, lastAttempt: -Infinity }, 30 * S],
    [
      "30 s after the last of several",
      { firstChange: 0, lastChange: 20 * S, lastAttempt: -Infinity },
      50 * S,
    ],
    [
      "no later than 5 min after the first",
      { firstChange: 0, lastChange: 9 * MIN, lastAttempt: -Infinity },
      5 * MIN,
    ],
    [
      "not within 5 min of the previous",
      { firstChange: MIN, lastChange: MIN, lastAttempt: 0 },
      5 * MIN,
    ],
    [
      "quiet time still counts after that",
      { firstChange: 6 * MIN, lastChange: 6 * MIN, lastAttempt: 0 },
      6 * MIN + 30 * S,
    ],
  ])("%s", (_, times, due) => expect(snapshotDueAt(times)).toBe(due));
});

describe("startLibrarySnapshots", () => {
  /** `watchFirst`: snapshots watch the store from before its start, as the page has them. */
  async function room(send: (body: Blob) => Promise<boolean>, watchFirst = false) {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const clock = { t: 1_000_000 };
    const db = new LibraryDb({ indexedDB: new IDBFactory(), IDBKeyRange });
    dbs.push(db);
    const store = createControlStore({
      db,
      connect: () => new RecordingSync(),
      now: () => clock.t,
    });
    if (watchFirst) stops.push(startLibrarySnapshots(store, { send, now: () => clock.t }));
    await store.getState().init();
    if (!watchFirst) stops.push(startLibrarySnapshots(store, { send, now: () => clock.t }));
    const advance = async (ms: number) => {
      clock.t += ms;
      await vi.advanceTimersByTimeAsync(ms);
    };
    return { store, advance };
  }

  it("sends after library changes, not for what goes on air, at most every 5 minutes", async () => {
    const sent: unknown[] = [];
    const { store, advance } = await room(async (body) => {
      sent.push(JSON.parse(await body.text()));
      return true;
    });
    const state = () => store.getState();
    await advance(10 * MIN);
    const first = state().programme.itemIds[0];
    state().goLive(first, 0);
    state().next();
    state().showScripture("Jn 3:16");
    await advance(10 * MIN);
    expect(sent).toHaveLength(0);

    await state().saveItem(newAnnouncementItem(), true);
    await advance(SNAPSHOT_QUIET_MS - S);
    expect(sent).toHaveLength(0);
    await advance(S);
    expect(sent).toHaveLength(1);
    const read = readLibraryBackup(sent[0]);
    expect("contents" in read && read.contents.items).toHaveLength(6);

    state().setTransition("zoom");
    await advance(SNAPSHOT_QUIET_MS);
    expect(sent).toHaveLength(1); // too soon after the previous
    await advance(SNAPSHOT_INTERVAL_MS);
    expect(sent).toHaveLength(2);

    // A plan other than the current one is part of the library too.
    await state().createPlan("Mariage Dupont");
    await state().switchPlan("main");
    await advance(SNAPSHOT_INTERVAL_MS);
    expect(sent).toHaveLength(3);
    const other = state().otherPlans[0].id;
    await state().renamePlan(other, "Mariage Martin");
    await advance(SNAPSHOT_INTERVAL_MS);
    expect(sent).toHaveLength(4);
  });

  it("takes the start-up for no change, the Bibles read after the rest included", async () => {
    const sent: unknown[] = [];
    const { store, advance } = await room(async (body) => {
      sent.push(body);
      return true;
    }, true);
    expect(store.getState().bibles.length).toBeGreaterThan(0);
    await advance(10 * MIN);
    expect(sent).toHaveLength(0);
    await store.getState().saveItem(newAnnouncementItem(), true);
    await advance(SNAPSHOT_QUIET_MS);
    expect(sent).toHaveLength(1);
  });

  it("tries again an interval later when the relay does not keep it", async () => {
    let up = false;
    let attempts = 0;
    const { store, advance } = await room(async () => {
      attempts++;
      return up;
    });
    store.getState().setBiblePrefs({ layout: "stacked" });
    await advance(SNAPSHOT_QUIET_MS);
    expect(attempts).toBe(1);
    up = true;
    await advance(SNAPSHOT_INTERVAL_MS - S);
    expect(attempts).toBe(1);
    await advance(S);
    expect(attempts).toBe(2);
    await advance(3 * SNAPSHOT_INTERVAL_MS);
    expect(attempts).toBe(2);
  });
});
