// Songs in and library kept: the store's import, backup and restore actions over a real
// (in-memory) IndexedDB.

import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { IDBFactory, IDBKeyRange } from "fake-indexeddb";
import { afterEach, describe, expect, it } from "vitest";
import { createControlStore } from "./controlStore";
import type { SongFileSource } from "../songImport/read/readSongBatch";
import { LibraryDb } from "../library/libraryDb";
import { parseLibraryBackup, type LibraryContents } from "../library/libraryBackup";
import { LIVE_SCRIPTURE_ID, LOOK_SETTING, type Item } from "../library/records";
import { RecordingSync } from "./testing/recordingSync";

const FIXTURES = fileURLToPath(new URL("../songImport/read/fixtures/", import.meta.url));
const opened: LibraryDb[] = [];
afterEach(() => {
  for (const db of opened.splice(0)) db.close();
});

async function openRoom(indexedDB = new IDBFactory(), persistStorage?: () => Promise<boolean>) {
  const db = new LibraryDb({ indexedDB, IDBKeyRange });
  opened.push(db);
  const clock = { t: 50_000 };
  const sync = new RecordingSync();
  const store = createControlStore({ db, connect: () => sync, now: () => clock.t, persistStorage });
  await store.getState().init();
  return { store, db, sync, state: () => store.getState(), indexedDB };
}

const fixture = (path: string): SongFileSource => ({
  name: path.split("/").pop()!,
  bytes: async () => {
    const bytes = readFileSync(FIXTURES + path);
    return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  },
});
const textFile = (name: string, text: string): SongFileSource => ({
  name,
  bytes: async () => new TextEncoder().encode(text).buffer as ArrayBuffer,
});

const titles = (items: Record<string, Item>) =>
  Object.values(items)
    .map((i) => i.title)
    .sort();

const BATCH = [
  "openlyrics/023. It Is Well with My Soul.xml",
  "opensong/openlp-tests/Beautiful Garden Of Prayer",
  "chordpro/swinglow.cho",
  "chordpro/030_cho.cho",
  "openlyrics/InvalidXml.xml",
].map(fixture);

describe("importSongFiles", () => {
  it("writes the new songs, skips a repeat within the batch and names refused files", async () => {
    const room = await openRoom();
    const before = Object.keys(room.state().items).length;
    const progress: string[] = [];
    const unsubscribe = room.store.subscribe((s) => {
      if (s.songImport?.phase === "reading")
        progress.push(`${s.songImport.done}/${s.songImport.total}`);
    });
    expect(await room.state().importSongFiles([...BATCH, textFile("vide.txt", "\n")])).toBe(true);
    unsubscribe();
    expect(progress[0]).toBe("0/6");
    expect(progress.at(-1)).toBe("6/6");

    const { songImport, modal, items } = room.state();
    expect(modal).toBe("songImport");
    if (songImport?.phase !== "done") throw new Error("no summary");
    const { summary } = songImport;
    expect(summary.imported.map((e) => e.item.title)).toEqual([
      "It Is Well with My Soul",
      "Beautiful Garden Of Prayer (Demonstration)",
      "Swing Low Sweet Chariot",
    ]);
    expect(summary.duplicates.map((e) => [e.file, e.existing])).toEqual([
      ["030_cho.cho", "Swing Low Sweet Chariot"],
    ]);
    expect(summary.failed).toEqual([
      { file: "InvalidXml.xml", reason: "XML invalide : </theme> ferme <th> (ligne 13)." },
      { file: "vide.txt", reason: "Fichier vide." },
    ]);
    expect(summary.writeFailed).toBe(false);
    expect(Object.keys(items)).toHaveLength(before + 3);

    // Written: a second room on the same database finds them.
    const again = await openRoom(room.indexedDB);
    expect(titles(again.state().items)).toEqual(titles(items));
    expect(again.state().items[summary.imported[0].item.id].credits?.ccli).toBe("5875665");
  });

  it("says in the summary how many files of a folder too large it left out", async () => {
    const room = await openRoom();
    await room.state().importSongFiles(BATCH.slice(0, 1), 7);
    const state = room.state().songImport;
    expect(state?.phase === "done" && state.summary.leftOut).toBe(7);
  });

  it("offers the whole batch as duplicates the second time, and imports them when asked", async () => {
    const room = await openRoom();
    await room.state().importSongFiles(BATCH);
    const count = Object.keys(room.state().items).length;
    await room.state().importSongFiles(BATCH);
    const second = room.state().songImport;
    if (second?.phase !== "done") throw new Error("no summary");
    expect(second.summary.imported).toEqual([]);
    expect(second.summary.duplicates.map((e) => e.item.title)).toEqual([
      "It Is Well with My Soul",
      "Beautiful Garden Of Prayer (Demonstration)",
      "Swing Low Sweet Chariot",
      "Swing Low Sweet Chariot",
    ]);
    expect(Object.keys(room.state().items)).toHaveLength(count);

    expect(await room.state().importDuplicates()).toBe(true);
    const after = room.state().songImport;
    if (after?.phase !== "done") throw new Error("no summary");
    expect(after.summary.imported).toHaveLength(4);
    expect(after.summary.duplicates).toEqual([]);
    expect(Object.keys(room.state().items)).toHaveLength(count + 4);
    expect(await room.state().importDuplicates()).toBe(false);
  });

  it("writes nothing of a batch whose write fails, and says so", async () => {
    const room = await openRoom();
    const items = room.state().items;
    // One song in the batch fails the database's write: the whole batch must stay out.
    const importItems = room.db.importItems.bind(room.db);
    room.db.importItems = (batch) =>
      importItems(batch.map((item, i) => (i === 1 ? { ...item, id: undefined as never } : item)));
    expect(await room.state().importSongFiles(BATCH)).toBe(false);
    const state = room.state().songImport;
    expect(state?.phase === "done" && state.summary).toMatchObject({
      imported: [],
      duplicates: [],
      writeFailed: true,
    });
    expect(room.state().items).toBe(items);
    expect(await room.db.countItems()).toBe(Object.keys(items).length);
  });

  it("refuses a second import while one is reading", async () => {
    const room = await openRoom();
    const first = room.state().importSongFiles(BATCH);
    expect(await room.state().importSongFiles(BATCH)).toBe(false);
    expect(await first).toBe(true);
  });
});

describe("backup and restore", () => {
  it("backs up everything, and a restore after deletions brings back exactly that", async () => {
    const room = await openRoom();
    await room.state().importSongFiles(BATCH.slice(0, 3));
    room.state().setTransition("zoom");
    room.state().setBiblePrefs({ layout: "stacked" });
    const backup = await room.state().backupLibrary();
    const text = JSON.stringify(backup);
    const saved = structuredClone({
      items: room.state().items,
      playlist: room.state().playlist,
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
    expect(room.state().playlist).toEqual(saved.playlist);
    expect(room.state().bibles.map((b) => b.code)).toEqual(saved.bibles);
    expect(room.state().live.transition).toBe("zoom");
    expect(room.state().biblePrefs.layout).toBe("stacked");

    const again = await openRoom(room.indexedDB);
    expect(again.state().items).toEqual(saved.items);
    expect(again.state().live.transition).toBe("zoom");
  });

  it("keeps the transient scripture item out of the backup and alive through a restore", async () => {
    const room = await openRoom();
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
    const room = await openRoom();
    const before = room.state().items;
    const contents: LibraryContents = {
      items: [{ id: "x", kind: "song", title: "X", slides: [], createdAt: 0, updatedAt: 0 }],
      playlists: [],
      bibles: [],
      media: [],
      // A value IndexedDB cannot store aborts the transaction after the tables were cleared.
      settings: [{ key: "broken", value: () => 0 }],
    };
    expect(await room.state().restoreLibrary(contents)).toBe(false);
    expect(room.state().items).toBe(before);
    const again = await openRoom(room.indexedDB);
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
    const room = await openRoom(new IDBFactory(), persist);
    await Promise.resolve();
    expect(room.state().storagePersistence).toBe(shown);
  });
});
