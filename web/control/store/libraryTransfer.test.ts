// The whole library at once over a real (in-memory) IndexedDB: backed up and restored, and kept
// by the browser.

import { IDBFactory } from "fake-indexeddb";
import { afterEach, describe, expect, it } from "vitest";
import { parseLibraryBackup, type LibraryContents } from "../library/libraryBackup";
import { LIVE_SCRIPTURE_ID, LOOK_SETTING } from "../library/records";
import { closeRooms, openEmptyRoom } from "./testing/openRoom";
import { BATCH, titles } from "./testing/songFixtures";

afterEach(() => {
  closeRooms();
});

describe("backup and restore", () => {
  it("backs up everything, and a restore after deletions brings back exactly that", async () => {
    const room = await openEmptyRoom();
    await room.state().importSongFiles(BATCH.slice(0, 3));
    room.state().setTransition("zoom");
    room.state().setBiblePrefs({ layout: "stacked" });
    const backup = await room.state().backupLibrary();
    const text = JSON.stringify(backup);
    const saved = structuredClone({
      items: room.state().items,
      programme: room.state().programme,
      bibles: room.state().bibles.map((b) => b.code),
    });

    const songs = Object.values(room.state().items).filter((i) => i.kind === "song");
    for (const song of songs.slice(0, 3)) await room.state().deleteItem(song.id);
    room.state().setTransition("cut");
    await room.state().removeBible("KJV");
    expect(Object.keys(room.state().items)).toHaveLength(Object.keys(saved.items).length - 3);

    const read = parseLibraryBackup(text);
    if ("error" in read) throw new Error(read.error);
    expect(await room.state().restoreLibrary(read.contents)).toBe(true);
    expect(room.state().items).toEqual(saved.items);
    expect(room.state().programme).toEqual(saved.programme);
    expect(room.state().bibles.map((b) => b.code)).toEqual(saved.bibles);
    expect(room.state().live.transition).toBe("zoom");
    expect(room.state().biblePrefs.layout).toBe("stacked");

    const again = await openEmptyRoom(room.indexedDB);
    expect(again.state().items).toEqual(saved.items);
    expect(again.state().live.transition).toBe("zoom");
  });

  it("keeps the transient scripture item out of the backup and alive through a restore", async () => {
    const room = await openEmptyRoom();
    expect(room.state().showScripture("Jn 3:16")).toBe(true);
    const backup = await room.state().backupLibrary();
    expect(backup.items.some((i) => i.id === LIVE_SCRIPTURE_ID)).toBe(false);
    expect(backup.settings.map((s) => s.key)).toContain(LOOK_SETTING);
    const read = parseLibraryBackup(JSON.stringify(backup));
    if ("error" in read) throw new Error(read.error);
    await room.state().restoreLibrary(read.contents);
    expect(room.state().items[LIVE_SCRIPTURE_ID]).toBeDefined();
  });

  it("changes nothing when the restore's write fails", async () => {
    const room = await openEmptyRoom();
    const before = room.state().items;
    const contents: LibraryContents = {
      items: [{ id: "x", kind: "song", title: "X", slides: [], createdAt: 0, updatedAt: 0 }],
      playlists: [],
      bibles: [],
      media: [],
      // A value IndexedDB cannot store aborts the transaction after the tables were cleared.
      settings: [{ key: "broken", value: () => 0 }],
      usage: [],
    };
    expect(await room.state().restoreLibrary(contents)).toBe(false);
    expect(room.state().items).toBe(before);
    const again = await openEmptyRoom(room.indexedDB);
    expect(titles(again.state().items)).toEqual(titles(before));
  });
});

describe("persistent storage", () => {
  type Persist = (() => Promise<boolean>) | undefined;
  const cases: [Persist, string][] = [
    [async () => true, "granted"],
    [async () => false, "denied"],
    [() => Promise.reject(new Error("no")), "unsupported"],
    [undefined, "unsupported"],
  ];
  it.each(cases)("asks at start and shows the answer (%#)", async (persist, shown) => {
    const room = await openEmptyRoom(new IDBFactory(), persist);
    await Promise.resolve();
    expect(room.state().storagePersistence).toBe(shown);
  });
});
