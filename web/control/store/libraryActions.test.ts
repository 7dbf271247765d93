// Library writes: items, the programme, Bibles, preferences and media; a failed write changes
// nothing.

import { afterEach, describe, expect, it, vi } from "vitest";
import { LIVE_SCRIPTURE_ID } from "../library/records";
import type { LibraryDb } from "../library/libraryDb";
import type { ControlStore } from "./controlState";
import { closeRooms, item, openRoom } from "./testing/openRoom";

afterEach(() => {
  closeRooms();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("saving and deleting items", () => {
  it("renaming the live item re-sends its slide with blackout off and a new programAt", async () => {
    const room = await openRoom({ items: [item("a", 3)], programme: ["a"] });
    const s = room.state;
    s().goLive("a", 2);
    s().toggleBlackout(true);
    const at = room.tick();
    expect(await s().saveItem({ ...s().items.a, title: "Renommé" })).toBe(true);
    expect(s().live).toMatchObject({
      program: { id: "a2" },
      blackout: false,
      programAt: at,
      item: { title: "Renommé" },
    });
    expect((await room.db.item("a"))?.updatedAt).toBe(at);
    // Fewer slides than the live index: the last one goes on air.
    await s().saveItem({ ...s().items.a, slides: s().items.a.slides.slice(0, 1) });
    expect(s().live.index).toBe(0);
  });

  it("does not refresh an item that is not on air or after clear", async () => {
    const room = await openRoom({ items: [item("a", 2), item("b", 1)], programme: ["a"] });
    const s = room.state;
    s().goLive("a", 0);
    s().clear();
    const before = room.sync.published.length;
    await s().saveItem({ ...s().items.a, title: "x" });
    await s().saveItem({ ...s().items.b, title: "y" });
    expect(room.sync.published).toHaveLength(before);
  });

  it("saves the transient scripture item under a new id, selects it and can add it", async () => {
    const room = await openRoom();
    const s = room.state;
    s().showScripture("Ps 23:1");
    const before = room.sync.published.length;
    expect(await s().saveItem(s().items[LIVE_SCRIPTURE_ID], true)).toBe(true);
    const id = s().selectedId!;
    expect(id).not.toBe(LIVE_SCRIPTURE_ID);
    expect(s().items[id].kind).toBe("scripture");
    expect(s().programme.itemIds.at(-1)).toBe(id);
    expect(await room.db.item(id)).toBeDefined();
    expect(await room.db.item(LIVE_SCRIPTURE_ID)).toBeUndefined();
    expect(room.sync.published).toHaveLength(before);
  });

  it("a passage saved again reuses its library entry; what is created shows in the centre", async () => {
    const room = await openRoom();
    const s = room.state;
    const programme = s().programme.itemIds;
    const library = Object.keys(s().items).length;
    s().setTab("bible");
    s().showScripture("Ps 23:1");
    const transient = s().items[LIVE_SCRIPTURE_ID];
    expect(await s().saveItem(transient, true)).toBe(true);
    const id = s().selectedId!;
    expect(s().tab).toBe("slides");
    s().setTab("media");
    // The same passage again, as the Bible tab builds it (new ids), then as the transient item.
    const again = {
      ...transient,
      id: "fresh",
      slides: transient.slides.map((slide, i) => ({ ...slide, id: `other-${i}` })),
    };
    expect(await s().saveItem(again, true)).toBe(true);
    expect(await s().saveItem(transient, true)).toBe(true);
    expect(s().programme.itemIds).toEqual([...programme, id, id, id]);
    expect(Object.keys(s().items)).toHaveLength(library + 2); // the entry and the transient item
    expect(s()).toMatchObject({ selectedId: id, tab: "slides" });
    // Another passage is written as before.
    s().showScripture("Ps 23:2");
    expect(await s().saveItem(s().items[LIVE_SCRIPTURE_ID], true)).toBe(true);
    expect(s().programme.itemIds.at(-1)).not.toBe(id);
    expect(Object.keys(s().items)).toHaveLength(library + 3);
  });

  it("deletes every programme entry of an item; moves the selection only if it was selected", async () => {
    const room = await openRoom({
      items: [item("a", 1), item("b", 1), item("c", 1)],
      programme: ["a", "b", "a", "c"],
    });
    const s = room.state;
    s().select("c");
    await s().deleteItem("a");
    expect(s().programme.itemIds).toEqual(["b", "c"]);
    expect(s().selectedId).toBe("c");
    expect(s().items.a).toBeUndefined();
    expect((await room.db.programme("main"))?.itemIds).toEqual(["b", "c"]);
    await s().deleteItem("c");
    expect(s().selectedId).toBe("b");
    await s().deleteItem("b");
    expect(s().selectedId).toBeNull();
  });

  it("keeps the preview in memory only", async () => {
    const room = await openRoom({ items: [item("a", 1)], programme: ["a"] });
    room.state().previewItem(item("p", 2));
    expect(room.state().items.p.slides).toHaveLength(2);
    expect(await room.db.item("p")).toBeUndefined();
  });
});

describe("programme operations", () => {
  it("applies quick successive changes each to the previous result", async () => {
    const room = await openRoom({
      items: [item("a", 1), item("b", 1), item("c", 1)],
      programme: ["a", "b", "c"],
    });
    const s = room.state;
    const moves = [s().moveProgramme(0, 2), s().moveProgramme(0, 2), s().addToProgramme("a")];
    expect(await Promise.all(moves)).toEqual([true, true, true]);
    expect(s().programme.itemIds).toEqual(["c", "a", "b", "a"]);
    expect((await room.db.programme("main"))?.itemIds).toEqual(["c", "a", "b", "a"]);
  });

  it("removes by position, telling duplicates apart", async () => {
    const room = await openRoom({
      items: [item("a", 1), item("b", 1)],
      programme: ["a", "b", "a"],
    });
    await room.state().removeFromProgramme(2);
    expect(room.state().programme.itemIds).toEqual(["a", "b"]);
  });

  it("removes several positions in one write, ignoring those out of range", async () => {
    const room = await openRoom({
      items: [item("a", 1), item("b", 1), item("c", 1)],
      programme: ["a", "b", "a", "c"],
    });
    const writes = vi.spyOn(room.db, "putProgramme");
    expect(await room.state().removeFromProgramme(3, 0, 9, -1, 0)).toBe(true);
    expect(room.state().programme.itemIds).toEqual(["b", "a"]);
    expect((await room.db.programme("main"))?.itemIds).toEqual(["b", "a"]);
    expect(writes).toHaveBeenCalledTimes(1);
    expect(await room.state().removeFromProgramme(5)).toBe(false);
  });

  it.each([
    { note: "confirmed: emptied, the items stay", answer: true, want: [] as string[] },
    { note: "refused: unchanged", answer: false, want: ["a", "b"] },
  ])("clearProgramme $note", async ({ answer, want }) => {
    const asked: string[] = [];
    const room = await openRoom({
      items: [item("a", 1), item("b", 1)],
      programme: ["a", "b"],
      deps: { confirm: (q) => (asked.push(q), answer) },
    });
    expect(await room.state().clearProgramme()).toBe(answer);
    expect(asked).toEqual([
      "Vider le programme (2 éléments) ? Les éléments restent dans la bibliothèque.",
    ]);
    expect(room.state().programme.itemIds).toEqual(want);
    expect((await room.db.programme("main"))?.itemIds).toEqual(want);
    expect(Object.keys(room.state().items)).toEqual(expect.arrayContaining(["a", "b"]));
  });

  it.each([
    { from: 0, to: 3 },
    { from: 0, to: -1 },
    { from: 5, to: 0 },
  ])("ignores a move from $from to $to", async ({ from, to }) => {
    const room = await openRoom({ items: [item("a", 1)], programme: ["a", "b", "c"] });
    const before = room.state().programme;
    expect(await room.state().moveProgramme(from, to)).toBe(false);
    expect(room.state().programme).toBe(before);
  });

  it.each([
    { at: 0, want: ["n", "a", "b"], note: "at the top" },
    { at: 1, want: ["a", "n", "b"], note: "between two entries" },
    { at: 2, want: ["a", "b", "n"], note: "after the last" },
    { at: 9, want: ["a", "b", "n"], note: "past the end, at the end" },
    { at: -3, want: ["n", "a", "b"], note: "before the start, at the top" },
    { at: undefined, want: ["a", "b", "n"], note: "without a position, at the end" },
  ])("adds $note, stored as shown", async ({ at, want }) => {
    const room = await openRoom({ items: [item("a", 1), item("b", 1)], programme: ["a", "b"] });
    expect(await room.state().addToProgramme("n", at)).toBe(true);
    expect(room.state().programme.itemIds).toEqual(want);
    expect((await room.db.programme("main"))?.itemIds).toEqual(want);
  });

  it("saves a new item into the programme at a position, selected and shown", async () => {
    const room = await openRoom({ items: [item("a", 1), item("b", 1)], programme: ["a", "b"] });
    room.state().setTab("bible");
    expect(await room.state().saveItem(item("n", 2), true, 1)).toBe(true);
    expect(room.state().programme.itemIds).toEqual(["a", "n", "b"]);
    expect([room.state().selectedId, room.state().tab]).toEqual(["n", "slides"]);
  });

  it("stamps each new programme", async () => {
    const room = await openRoom({ items: [item("a", 1)], programme: [] });
    const at = room.tick();
    await room.state().addToProgramme("a");
    expect(room.state().programme.updatedAt).toBe(at);
  });
});

describe("a failing database write leaves the store unchanged", () => {
  const bible = { code: "DARBY", name: "Darby", lang: "fr", source: "Import", books: {} };
  const media = {
    id: "m",
    name: "f.jpg",
    url: "/media/f.jpg",
    type: "image" as const,
    createdAt: 1,
  };
  const cases: {
    note: string;
    method: keyof LibraryDb;
    act: (s: ControlStore) => Promise<boolean>;
  }[] = [
    { note: "saveItem", method: "putItem", act: (s) => s.saveItem(item("n", 1), true) },
    { note: "deleteItem", method: "deleteItemFromPlans", act: (s) => s.deleteItem("a") },
    { note: "addToProgramme", method: "putProgramme", act: (s) => s.addToProgramme("a") },
    { note: "moveProgramme", method: "putProgramme", act: (s) => s.moveProgramme(0, 1) },
    { note: "removeFromProgramme", method: "putProgramme", act: (s) => s.removeFromProgramme(0) },
    { note: "addBible", method: "putBible", act: (s) => s.addBible(bible) },
    { note: "removeBible", method: "deleteBible", act: (s) => s.removeBible("LSG") },
    { note: "addMedia", method: "putMedia", act: (s) => s.addMedia(media) },
    { note: "removeMedia", method: "deleteMedia", act: (s) => s.removeMedia("m") },
  ];

  it.each(cases)("$note", async ({ method, act }) => {
    const room = await openRoom();
    await room.state().addMedia(media);
    const s = room.state;
    s().select(s().programme.itemIds[1]);
    const { items, programme, bibles, media: list, selectedId, toast } = s();
    vi.spyOn(room.db, method).mockRejectedValue(new Error("QuotaExceededError"));
    expect(await act(s())).toBe(false);
    expect(s()).toMatchObject({ items, programme, bibles, media: list, selectedId, toast });
  });
});

describe("deleteItem when the programme write fails", () => {
  it("leaves the store and the database as they were", async () => {
    const room = await openRoom({ items: [item("a", 1), item("b", 1)], programme: ["a", "b"] });
    const s = room.state;
    s().select("a");
    const before = { items: s().items, programme: s().programme, selectedId: s().selectedId };
    type Playlists = { playlists: { bulkPut: () => Promise<unknown> } };
    const tables = (room.db as unknown as { db: Playlists }).db;
    vi.spyOn(tables.playlists, "bulkPut").mockRejectedValue(new Error("QuotaExceededError"));
    expect(await s().deleteItem("a")).toBe(false);
    expect(s()).toMatchObject(before);
    expect(await room.db.item("a")).toBeDefined();
    expect((await room.db.programme("main"))?.itemIds).toEqual(["a", "b"]);
  });
});

describe("Bibles, preferences and media", () => {
  it("replaces a Bible of the same code and keeps the list sorted", async () => {
    const room = await openRoom();
    const s = room.state;
    await s().addBible({ code: "DARBY", name: "Darby", lang: "fr", source: "Import", books: {} });
    await s().addBible({
      code: "KJV",
      name: "KJV complète",
      lang: "en",
      source: "Import",
      books: {},
    });
    expect(s().bibles.map((b) => `${b.code} ${b.name}`)).toEqual([
      "DARBY Darby",
      "KJV KJV complète",
      "LSG Louis Segond 1910",
    ]);
    await s().removeBible("DARBY");
    expect(s().bibles.map((b) => b.code)).toEqual(["KJV", "LSG"]);
    expect(await room.db.bible("DARBY")).toBeUndefined();
  });

  it("merges and persists the Bible preferences", async () => {
    const room = await openRoom();
    room.state().setBiblePrefs({ secondary: null, layout: "stacked" });
    expect(room.state().biblePrefs).toEqual({ primary: "LSG", secondary: null, layout: "stacked" });
    await vi.waitFor(async () =>
      expect(await room.db.getSetting("bible.prefs", null)).toEqual(room.state().biblePrefs),
    );
    const again = await openRoom({ indexedDB: room.indexedDB });
    expect(again.state().biblePrefs).toEqual({
      primary: "LSG",
      secondary: null,
      layout: "stacked",
    });
  });

  it("lists media newest first, also after a restart", async () => {
    const room = await openRoom();
    const media = (id: string, createdAt: number) => ({
      id,
      name: "fond.jpg",
      url: `/media/${id}.jpg`,
      type: "image" as const,
      createdAt,
    });
    await room.state().addMedia(media("m1", 1));
    await room.state().addMedia(media("m2", 2));
    expect(room.state().media.map((m) => m.id)).toEqual(["m2", "m1"]);
    await room.state().removeMedia("m2");
    expect(room.state().media.map((m) => m.id)).toEqual(["m1"]);
    await room.state().addMedia(media("m3", 3));
    const again = await openRoom({ indexedDB: room.indexedDB });
    expect(again.state().media.map((m) => m.id)).toEqual(["m3", "m1"]);
  });
});
