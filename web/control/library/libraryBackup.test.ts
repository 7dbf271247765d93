import { describe, expect, it } from "vitest";
import {
  libraryBackupFileName,
  libraryBackupParts,
  makeLibraryBackup,
  parseLibraryBackup,
  type LibraryContents,
} from "./libraryBackup";

const contents = (): LibraryContents => ({
  items: [
    {
      id: "a",
      kind: "song",
      title: "Amazing Grace",
      slides: [
        { id: "s", kind: "song", section: "verse", label: "Couplet 1", text: { lines: ["A"] } },
      ],
      credits: { ccli: "22025" },
      createdAt: 1,
      updatedAt: 2,
    },
    {
      id: "bible-live",
      kind: "scripture",
      title: "Jean 3:16",
      slides: [],
      createdAt: 0,
      updatedAt: 0,
    },
  ],
  playlists: [{ id: "main", name: "Culte", itemIds: ["a", "a"], updatedAt: 3 }],
  bibles: [{ code: "LSG", name: "Segond", lang: "fr", source: "Démo", books: { John: [["x"]] } }],
  media: [{ id: "m", name: "fond.jpg", url: "/media/f.jpg", type: "image", createdAt: 4 }],
  settings: [{ key: "live.look", value: { transition: "zoom" } }],
  usage: [
    {
      id: "2027-01-03|a",
      itemId: "a",
      day: "2027-01-03",
      shownAt: 5,
      title: "Amazing Grace",
      authors: ["John Newton"],
      ccli: "22025",
    },
  ],
});

const text = (patch: Record<string, unknown>) =>
  JSON.stringify({ ...makeLibraryBackup(contents(), 9), ...patch });

describe("library backup file", () => {
  it("reads back what it wrote, without the transient scripture item", () => {
    const read = parseLibraryBackup(`\uFEFF${JSON.stringify(makeLibraryBackup(contents(), 9))}`);
    const { items, ...rest } = contents();
    expect(read).toEqual({ contents: { items: [items[0]], ...rest }, savedAt: 9 });
  });

  it("writes the same JSON in pieces, reusing the text of records written before", () => {
    const backup = makeLibraryBackup(contents(), 9);
    const cache = new WeakMap<object, string>();
    expect(JSON.parse(libraryBackupParts(backup, cache).join(""))).toEqual(
      JSON.parse(JSON.stringify(backup)),
    );
    cache.set(backup.bibles[0], '{"code":"CACHED"}');
    expect(libraryBackupParts(backup, cache).join("")).toContain('"bibles":[{"code":"CACHED"}]');
  });

  it("repairs what the stored-record step repairs", () => {
    const read = parseLibraryBackup(
      text({ items: [{ id: "a", kind: "song", title: 5, slides: [{ text: null }] }] }),
    );
    expect("contents" in read && read.contents.items[0]).toMatchObject({
      title: "",
      slides: [{ kind: "song", section: "verse", label: "", text: { lines: [] } }],
    });
  });

  it.each([
    ["not JSON", "{ items: [", "Fichier illisible : ce n'est pas du JSON."],
    [
      "another file",
      JSON.stringify({ format: "tavelunelive.item", version: 1 }),
      "n'est pas une sauvegarde",
    ],
    ["no version", text({ version: "1" }), "n'est pas une sauvegarde"],
    ["a newer format", text({ version: 2 }), "version plus récente de TaveluneLive (format 2)"],
    ["a missing table", text({ bibles: undefined }), "Sauvegarde incomplète : « bibles » manque."],
    [
      "a record without key",
      text({ items: [contents().items[0], { title: "sans id" }] }),
      "Sauvegarde abîmée : l'enregistrement 2 de « items » est illisible.",
    ],
    ["a media record cut short", text({ media: [{ id: "m" }] }), "« media »"],
    ["a setting without key", text({ settings: [{ value: 1 }] }), "« settings »"],
    ["a usage record without its day", text({ usage: [{ itemId: "a", shownAt: 1 }] }), "« usage »"],
  ])("refuses %s", (_, file, message) => {
    const read = parseLibraryBackup(file);
    expect("error" in read && read.error).toContain(message);
  });

  it("reads a backup made before the usage report as one with no songs shown", () => {
    const read = parseLibraryBackup(text({ usage: undefined }));
    expect("contents" in read && read.contents.usage).toEqual([]);
  });

  it("names the file after the local date", () => {
    expect(libraryBackupFileName(new Date(2026, 2, 8, 23, 59))).toBe(
      "tavelunelive-bibliotheque-2026-03-08.json",
    );
  });
});
