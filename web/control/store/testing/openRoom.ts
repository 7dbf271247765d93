// A control store on a fresh in-memory library and a recording sync client, for the store's
// tests: items and a programme written first, the clock under the test's hand.

import { IDBFactory, IDBKeyRange } from "fake-indexeddb";
import type { Slide } from "../../../sync/liveState";
import { LibraryDb } from "../../library/libraryDb";
import type { Item } from "../../library/records";
import type { ControlStore, ControlStoreDeps } from "../controlState";
import { createControlStore } from "../controlStore";
import { RecordingSync } from "./recordingSync";

const opened: LibraryDb[] = [];

/** Closes every library the tests opened; for afterEach. */
export function closeRooms(): void {
  for (const db of opened.splice(0)) db.close();
}

export function openLibrary(indexedDB: IDBFactory): LibraryDb {
  const db = new LibraryDb({ indexedDB, IDBKeyRange });
  opened.push(db);
  return db;
}

export function slide(id: string, extra: Partial<Slide> = {}): Slide {
  return {
    id,
    kind: "song",
    section: "verse",
    label: id,
    text: { lines: [`text of ${id}`] },
    ...extra,
  };
}

/** An item whose slides are named <id>0, <id>1… */
export function item(id: string, slideCount: number, extra: Partial<Item> = {}): Item {
  return {
    id,
    kind: "song",
    title: `Item ${id}`,
    slides: Array.from({ length: slideCount }, (_, i) => slide(`${id}${i}`)),
    createdAt: 1,
    updatedAt: 1,
    ...extra,
  };
}

export type Room = {
  store: ReturnType<typeof createControlStore>;
  db: LibraryDb;
  sync: RecordingSync;
  state: () => ControlStore;
  /** Advances the store's clock by 10 ms and returns the new time. */
  tick: () => number;
  indexedDB: IDBFactory;
};

export async function openRoom(
  options: {
    indexedDB?: IDBFactory;
    items?: Item[];
    programme?: string[];
    init?: boolean;
    deps?: Partial<ControlStoreDeps>;
    /** The clock's time when the store is made. */
    startAt?: number;
  } = {},
): Promise<Room> {
  const indexedDB = options.indexedDB ?? new IDBFactory();
  const db = openLibrary(indexedDB);
  if (options.items) {
    await db.putItems(options.items);
    await db.putProgramme({
      id: "main",
      name: "Test",
      itemIds: options.programme ?? [],
      updatedAt: 1,
    });
  }
  const clock = { t: options.startAt ?? 10_000 };
  const sync = new RecordingSync();
  const store = createControlStore({
    db,
    connect: () => sync,
    now: () => clock.t,
    ...options.deps,
  });
  if (options.init !== false) await store.getState().init();
  return {
    store,
    db,
    sync,
    state: () => store.getState(),
    tick: () => (clock.t += 10),
    indexedDB,
  };
}

/** What is on air, in short: "<liveItemId>@<index>" or "—" when nothing. */
export function onAir(room: Room): string {
  const { live, liveItemId } = room.state();
  return live.program
    ? `${liveItemId}@${live.index}:${live.program.id}`
    : `${liveItemId}@${live.index}`;
}

/** A room on an empty library (the demonstration content seeded), its clock at 50 s. */
export const openEmptyRoom = (
  indexedDB = new IDBFactory(),
  persistStorage?: () => Promise<boolean>,
) => openRoom({ indexedDB, startAt: 50_000, deps: { persistStorage } });
