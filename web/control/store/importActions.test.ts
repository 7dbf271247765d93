// Imports over a real (in-memory) IndexedDB: Bible files installed one at a time, song files
// read, planned and written.

import { afterEach, describe, expect, it } from "vitest";
import { closeRooms, openRoom, openEmptyRoom } from "./testing/openRoom";
import { BATCH, textFile, titles } from "./testing/songFixtures";

afterEach(() => {
  closeRooms();
});

describe("installBibles", () => {
  const zefania = (code: string, text: string) =>
    new File(
      [
        `<XMLBIBLE biblename="${code}"><BIBLEBOOK bnumber="43"><CHAPTER cnumber="3"><VERS vnumber="16">${text}</VERS></CHAPTER></BIBLEBOOK></XMLBIBLE>`,
      ],
      `${code}.xml`,
    );

  it("reads, replaces the demonstration unasked, installs and says so; one import at a time", async () => {
    const questions: string[] = [];
    const room = await openRoom({
      deps: {
        confirm: (q) => {
          questions.push(q);
          return true;
        },
      },
    });
    const s = room.state;
    const first = s().installBibles([zefania("lsg", "Car Dieu a tant aimé le monde")], {
      code: "LSG",
      lang: "fr",
    });
    expect(s().bibleImport).toEqual({ percent: 0 });
    expect(await s().installBibles([zefania("x", "y")], {})).toBe(false);
    expect(await first).toBe(true);
    expect(s().bibleImport).toBeNull();
    expect(questions).toEqual([]);
    expect(s().toast?.text).toBe("LSG importée (ZEFANIA) · 1 verset");
    const stored = await room.db.bible("LSG");
    expect([stored?.source, stored?.books.John[2][15]]).toEqual([
      "Import Zefania XML",
      "Car Dieu a tant aimé le monde",
    ]);
    expect(s().bibles.map((b) => b.code)).toEqual(["KJV", "LSG"]);
    // A version of the operator's own is replaced only when he says so.
    expect(await s().installBibles([zefania("lsg", "Car Dieu")], { code: "LSG" })).toBe(true);
    expect(questions).toEqual(["Une version LSG existe déjà. La remplacer ?"]);
  });

  it("installs nothing when the operator keeps the version he has, or the file is unreadable", async () => {
    const room = await openRoom({ deps: { confirm: () => false } });
    const s = room.state;
    expect(await s().installBibles([zefania("kjv", "For God")], { code: "KJV" })).toBe(true);
    const before = s().bibles;
    const toast = s().toast;
    expect(await s().installBibles([zefania("kjv", "For God")], { code: "KJV" })).toBe(false);
    expect(s().toast).toBe(toast);
    expect(await s().installBibles([new File(["hello"], "notes.txt")], {})).toBe(false);
    expect(s().toast).toMatchObject({
      tone: "warn",
      text: expect.stringMatching(/^Import impossible/),
    });
    expect(s().bibles).toBe(before);
    expect((await room.db.bible("KJV"))?.books.John[2][15]).toBe("For God");
  });
});

describe("importSongFiles", () => {
  it("writes the new songs, skips a repeat within the batch and names refused files", async () => {
    const room = await openEmptyRoom();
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
    const again = await openEmptyRoom(room.indexedDB);
    expect(titles(again.state().items)).toEqual(titles(items));
    expect(again.state().items[summary.imported[0].item.id].credits?.ccli).toBe("5875665");
  });

  it("says in the summary how many files of a folder too large it left out", async () => {
    const room = await openEmptyRoom();
    await room.state().importSongFiles(BATCH.slice(0, 1), 7);
    const state = room.state().songImport;
    expect(state?.phase === "done" && state.summary.leftOut).toBe(7);
  });

  it("offers the whole batch as duplicates the second time, and imports them when asked", async () => {
    const room = await openEmptyRoom();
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
    const room = await openEmptyRoom();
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
    const room = await openEmptyRoom();
    const first = room.state().importSongFiles(BATCH);
    expect(await room.state().importSongFiles(BATCH)).toBe(false);
    expect(await first).toBe(true);
  });
});
