import { IDBFactory, IDBKeyRange } from "fake-indexeddb";
import { Dexie } from "dexie";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LIBRARY_SCHEMA_VERSION, LibraryDb, librarySchema, librarySchemaV1 } from "./libraryDb";
import { usageShown } from "./testing/usageShown";
import type { Item, MediaRecord } from "./records";

const open: LibraryDb[] = [];
function freshDb(indexedDB = new IDBFactory()): LibraryDb {
  const db = new LibraryDb({ indexedDB, IDBKeyRange });
  open.push(db);
  return db;
}
afterEach(() => {
  for (const db of open.splice(0)) db.close();
});

/** A library whose tables hold raw rows, as an older build or another tool may have left them. */
async function dbWithRawRows(rows: Record<string, unknown[]>): Promise<LibraryDb> {
  const indexedDB = new IDBFactory();
  const db = freshDb(indexedDB);
  await db.countItems();
  const raw = new Dexie("tavelunelive", { indexedDB, IDBKeyRange });
  raw.version(LIBRARY_SCHEMA_VERSION).stores(librarySchema);
  for (const [table, list] of Object.entries(rows)) await raw.table(table).bulkPut(list);
  raw.close();
  return db;
}

const song = (id: string, title = "Chant"): Item => ({
  id,
  kind: "song",
  title,
  slides: [
    { id: `${id}-s1`, kind: "song", section: "verse", label: "Couplet 1", text: { lines: ["a"] } },
  ],
  createdAt: 1,
  updatedAt: 2,
});

const bible = (code: string, name = code) => ({
  code,
  name,
  lang: "fr",
  source: "Test",
  books: { John: [["Car Dieu a tant aimé le monde"]] },
});

describe("LibraryDb", () => {
  it("declares database 'tavelunelive' version 3 with the six tables", async () => {
    const indexedDB = new IDBFactory();
    const db = freshDb(indexedDB);
    await db.countItems();
    const raw = new Dexie("tavelunelive", { indexedDB, IDBKeyRange });
    await raw.open();
    expect(raw.verno).toBe(3);
    const tables = Object.fromEntries(
      raw.tables.map((t) => [
        t.name,
        [t.schema.primKey.name, ...t.schema.indexes.map((i) => i.name)].join(", "),
      ]),
    );
    expect(tables).toEqual(librarySchema);
    raw.close();
  });

  it("opens a version 1 library with its records and an empty usage table", async () => {
    const indexedDB = new IDBFactory();
    const old = new Dexie("tavelunelive", { indexedDB, IDBKeyRange });
    old.version(1).stores(librarySchemaV1);
    await old.table("items").put(song("a", "Ancien"));
    old.close();
    const db = freshDb(indexedDB);
    expect((await db.allItems()).map((i) => i.title)).toEqual(["Ancien"]);
    expect(await db.allUsage()).toEqual([]);
  });

  it.each([
    { note: "a version 1 library", version: 1, schema: librarySchemaV1 },
    { note: "a version 2 library", version: 2, schema: librarySchema },
  ])("opens $note with its one programme as the plan it opens on", async ({ version, schema }) => {
    const indexedDB = new IDBFactory();
    const old = new Dexie("tavelunelive", { indexedDB, IDBKeyRange });
    old.version(version).stores(schema);
    const programme = { id: "main", name: "Culte du dimanche", itemIds: ["a", "a"], updatedAt: 7 };
    await old.table("playlists").put(programme);
    await old.table("items").put(song("a"));
    old.close();
    const db = freshDb(indexedDB);
    expect(await db.allProgrammes()).toEqual([programme]);
    expect(await db.getSetting("programme.current", null)).toBe("main");
    expect(await db.allItems()).toHaveLength(1);
  });

  it("leaves a library without a programme without a current plan", async () => {
    const indexedDB = new IDBFactory();
    const old = new Dexie("tavelunelive", { indexedDB, IDBKeyRange });
    old.version(2).stores(librarySchema);
    await old.table("items").put(song("a"));
    old.close();
    expect(await freshDb(indexedDB).getSetting("programme.current", null)).toBeNull();
  });

  it("keeps the first usage record of a song in a service and reads services by day", async () => {
    const db = freshDb();
    await db.addUsage(usageShown("a", "2027-01-03", 1));
    await db.addUsage(usageShown("a", "2027-01-03", 2));
    await db.addUsage(usageShown("a", "2027-01-10", 3));
    await db.addUsage(usageShown("b", "2027-02-01", 4));
    const january = await db.usageBetween("2027-01-03", "2027-01-31");
    expect(january.map((r) => [r.id, r.shownAt])).toEqual([
      ["2027-01-03|a", 1],
      ["2027-01-10|a", 3],
    ]);
  });

  it("keeps records whole and replaces by key", async () => {
    const db = freshDb();
    await db.putItem(song("a", "Premier"));
    await db.putItem(song("a", "Renommé"));
    await db.putItems([song("b"), song("c")]);
    expect(await db.countItems()).toBe(3);
    expect((await db.item("a"))?.title).toBe("Renommé");
    expect(await db.item("a")).toEqual(song("a", "Renommé"));
    await db.deleteItem("b");
    expect((await db.allItems()).map((i) => i.id).sort()).toEqual(["a", "c"]);
  });

  it("keeps a programme naming the same item twice after a reload", async () => {
    const indexedDB = new IDBFactory();
    const first = freshDb(indexedDB);
    await first.putProgramme({ id: "main", name: "Culte", itemIds: ["a", "b", "a"], updatedAt: 5 });
    first.close();
    const again = freshDb(indexedDB);
    expect(await again.programme("main")).toEqual({
      id: "main",
      name: "Culte",
      itemIds: ["a", "b", "a"],
      updatedAt: 5,
    });
  });

  it("lists media newest first; two uploads of one file are two records", async () => {
    const db = freshDb();
    const media = (id: string, createdAt: number): MediaRecord => ({
      id,
      name: "fond.jpg",
      url: "/media/fond.jpg",
      type: "image",
      createdAt,
    });
    await db.putMedia(media("m1", 10));
    await db.putMedia(media("m3", 30));
    await db.putMedia(media("m2", 20));
    expect((await db.mediaNewestFirst()).map((m) => m.id)).toEqual(["m3", "m2", "m1"]);
    await db.deleteMedia("m3");
    expect((await db.mediaNewestFirst()).map((m) => m.id)).toEqual(["m2", "m1"]);
  });

  it.each([
    { note: "no record", stored: undefined, read: "fallback" },
    { note: "a null value", stored: null, read: "fallback" },
    { note: "a false value", stored: false, read: false },
    { note: "a record value", stored: { a: 1 }, read: { a: 1 } },
  ])("getSetting with $note", async ({ stored, read }) => {
    const db = freshDb();
    if (stored !== undefined) await db.putSetting("k", stored);
    expect(await db.getSetting("k", "fallback")).toEqual(read);
  });

  it("seeds in one transaction, writing only the Bibles not stored", async () => {
    const db = freshDb();
    await db.putBible(bible("LSG", "Ma LSG importée"));
    await db.writeSeed({
      items: [song("a"), song("b")],
      programme: { id: "main", name: "Culte du dimanche", itemIds: ["a", "b"], updatedAt: 9 },
      bibles: [bible("LSG", "Démo LSG"), bible("KJV", "Démo KJV")],
    });
    expect(await db.countItems()).toBe(2);
    expect((await db.programme("main"))?.itemIds).toEqual(["a", "b"]);
    expect((await db.allBibles()).map((b) => `${b.code}:${b.name}`).sort()).toEqual([
      "KJV:Démo KJV",
      "LSG:Ma LSG importée",
    ]);
    await db.deleteBible("KJV");
    expect(await db.bible("KJV")).toBeUndefined();
  });

  it("repairs partial records and skips those without a text key", async () => {
    const db = await dbWithRawRows({
      items: [
        { id: "old", title: "Ancien", slides: [{ label: "x", text: { lines: ["a", 3] } }, "junk"] },
        { id: 7, title: "clé non textuelle" },
      ],
    });
    const items = await db.allItems();
    expect(items).toHaveLength(1);
    expect(items[0]).toMatchObject({
      id: "old",
      kind: "song",
      title: "Ancien",
      createdAt: 0,
      updatedAt: 0,
      slides: [{ kind: "song", section: "verse", label: "x", text: { lines: ["a"] } }],
    });
    expect(items[0].slides[0].id).toEqual(expect.any(String));
  });

  it("lists and repairs corrupted media and Bibles written by something else", async () => {
    const db = await dbWithRawRows({
      media: [
        { id: "dated", name: "a.jpg", url: "/media/a.jpg", type: "image", createdAt: 5 },
        // Without a number, createdAt is not in its index: the record must still be listed.
        { id: "undated", name: "b.jpg", url: "/media/b.jpg", type: "image" },
        { id: "nulled", name: "c.mp4", url: "/media/c.mp4", type: "video", createdAt: null },
        { id: "script", name: "x", url: "javascript:alert(1)", type: "image", createdAt: 9 },
      ],
      bibles: [{ code: "BAD", books: { Gen: 5, Exod: [null, ["ok", 42]], Rev: [[{}]] } }],
    });
    const media = await db.mediaNewestFirst();
    const listed = media.map((m) => `${m.id}@${m.createdAt}`);
    expect(listed[0]).toBe("dated@5");
    expect(listed.slice(1).sort()).toEqual(["nulled@0", "undated@0"]);
    expect((await db.allBibles())[0].books).toEqual({ Exod: [[], ["ok", ""]] });
  });

  it("deletes an item and writes the plans without it, or does neither", async () => {
    const db = freshDb();
    await db.putItems([song("a"), song("b")]);
    const programme = (itemIds: string[]) => ({ id: "main", name: "P", itemIds, updatedAt: 1 });
    await db.putProgramme(programme(["a", "b"]));
    const tables = (db as unknown as { db: { playlists: { bulkPut: () => Promise<unknown> } } }).db;
    const put = vi.spyOn(tables.playlists, "bulkPut").mockRejectedValueOnce(new Error("quota"));
    await expect(db.deleteItemFromPlans("a", [programme(["b"])])).rejects.toThrow("quota");
    expect(await db.item("a")).toBeDefined();
    expect((await db.programme("main"))?.itemIds).toEqual(["a", "b"]);
    put.mockRestore();
    await db.deleteItemFromPlans("a", [programme(["b"])]);
    expect(await db.item("a")).toBeUndefined();
    expect((await db.programme("main"))?.itemIds).toEqual(["b"]);
  });

  it("writes items, plans and the current plan together, or nothing", async () => {
    const db = freshDb();
    await db.putItems([song("a"), song("b")]);
    const plan = (id: string, itemIds: string[]) => ({ id, name: id, itemIds, updatedAt: 1 });
    await db.putProgramme(plan("main", ["a"]));
    const writes = {
      items: { put: [song("c")], remove: ["a"] },
      plans: { put: [plan("p2", ["b", "c"])], remove: ["main"] },
      currentPlan: "p2",
    };
    const tables = (db as unknown as { db: { settings: { put: () => Promise<unknown> } } }).db;
    const put = vi.spyOn(tables.settings, "put").mockRejectedValueOnce(new Error("quota"));
    await expect(db.writeTogether(writes)).rejects.toThrow("quota");
    expect((await db.allItems()).map((i) => i.id).sort()).toEqual(["a", "b"]);
    expect((await db.allProgrammes()).map((p) => p.id)).toEqual(["main"]);
    put.mockRestore();
    await db.writeTogether(writes);
    expect((await db.allItems()).map((i) => i.id).sort()).toEqual(["b", "c"]);
    expect(await db.allProgrammes()).toEqual([plan("p2", ["b", "c"])]);
    expect(await db.getSetting("programme.current", null)).toBe("p2");
  });
});
