// The control room's library in the browser's IndexedDB: items, the programme, installed Bibles,
// uploaded media, a few settings and the songs put on air for the usage report. Every record read
// back goes through the repair step.

import { Dexie, type Table } from "dexie";
import type { BibleVersion } from "../bible/bibleVersion";
import type { LibraryContents } from "./libraryBackup";
import {
  CURRENT_PLAN_SETTING,
  PROGRAMME_ID,
  type Item,
  type MediaRecord,
  type Programme,
  type SettingRecord,
} from "./records";
import { readBible, readItem, readMedia, readProgramme } from "./storedRecords";
import { readUsage, type UsageRecord } from "./usageRecord";

const LIBRARY_DB_NAME = "tavelunelive";
/** Items handed to the database per request when a batch is imported. */
const IMPORT_CHUNK_ITEMS = 25;

/** The first schema. The first field of each table is its key. */
export const librarySchemaV1 = {
  items: "id, kind, title, updatedAt",
  playlists: "id, updatedAt",
  bibles: "code, lang",
  media: "id, createdAt",
  settings: "key",
} as const;

/** Version 2 adds the usage report's table, read by service day. */
export const librarySchema = { ...librarySchemaV1, usage: "id, day" } as const;
/**
 * Version 3 keeps several service plans in "playlists": the tables stay, and the one programme
 * of an earlier library becomes the plan the room opens on.
 */
export const LIBRARY_SCHEMA_VERSION = 3;

type Tables = {
  items: Table<Item, string>;
  playlists: Table<Programme, string>;
  bibles: Table<BibleVersion, string>;
  media: Table<MediaRecord, string>;
  settings: Table<SettingRecord, string>;
  usage: Table<UsageRecord, string>;
};

export type LibraryDbOptions = {
  name?: string;
  /** An IndexedDB implementation other than the page's (tests use an in-memory one). */
  indexedDB?: IDBFactory;
  IDBKeyRange?: typeof IDBKeyRange;
};

/** What first-start seeding writes in one transaction. */
export type LibrarySeed = { items: Item[]; programme: Programme; bibles: BibleVersion[] };

/** Records written together: each `put` replaces its record, each id in `remove` is deleted. */
export type RecordWrites<T> = { put: T[]; remove: string[] };
export type LibraryWrites = {
  items?: RecordWrites<Item>;
  plans?: RecordWrites<Programme>;
  /** The plan the room opens on. */
  currentPlan?: string;
};

function present<T>(value: T | undefined): value is T {
  return value !== undefined;
}

export class LibraryDb {
  private readonly db: Dexie & Tables;

  constructor(options: LibraryDbOptions = {}) {
    const engine =
      options.indexedDB && options.IDBKeyRange
        ? { indexedDB: options.indexedDB, IDBKeyRange: options.IDBKeyRange }
        : {};
    this.db = new Dexie(options.name ?? LIBRARY_DB_NAME, engine) as Dexie & Tables;
    this.db.version(1).stores(librarySchemaV1);
    this.db.version(2).stores(librarySchema);
    this.db
      .version(LIBRARY_SCHEMA_VERSION)
      .stores(librarySchema)
      .upgrade(async (tx) => {
        const settings = tx.table<SettingRecord, string>("settings");
        if ((await settings.get(CURRENT_PLAN_SETTING)) !== undefined) return;
        if ((await tx.table<Programme, string>("playlists").get(PROGRAMME_ID)) === undefined)
          return;
        await settings.put({ key: CURRENT_PLAN_SETTING, value: PROGRAMME_ID });
      });
  }

  async allItems(): Promise<Item[]> {
    return (await this.db.items.toArray()).map(readItem).filter(present);
  }

  async item(id: string): Promise<Item | undefined> {
    return readItem(await this.db.items.get(id));
  }

  countItems(): Promise<number> {
    return this.db.items.count();
  }

  async putItem(item: Item): Promise<void> {
    await this.db.items.put(item);
  }

  async putItems(items: Item[]): Promise<void> {
    await this.db.items.bulkPut(items);
  }

  deleteItem(id: string): Promise<void> {
    return this.db.items.delete(id);
  }

  /** Deletes an item and writes the plans that named it without it, all or nothing. */
  deleteItemFromPlans(id: string, plans: Programme[]): Promise<void> {
    const { items, playlists } = this.db;
    return this.db.transaction("rw", items, playlists, async () => {
      await items.delete(id);
      await playlists.bulkPut(plans);
    });
  }

  async programme(id: string): Promise<Programme | undefined> {
    return readProgramme(await this.db.playlists.get(id));
  }

  async allProgrammes(): Promise<Programme[]> {
    return (await this.db.playlists.toArray()).map(readProgramme).filter(present);
  }

  /** Writes items, plans and the current plan's setting in one transaction: all or nothing. */
  writeTogether(writes: LibraryWrites): Promise<void> {
    const { items, playlists, settings } = this.db;
    return this.db.transaction("rw", items, playlists, settings, async () => {
      if (writes.items) {
        await items.bulkDelete(writes.items.remove);
        await items.bulkPut(writes.items.put);
      }
      if (writes.plans) {
        await playlists.bulkDelete(writes.plans.remove);
        await playlists.bulkPut(writes.plans.put);
      }
      if (writes.currentPlan !== undefined)
        await settings.put({ key: CURRENT_PLAN_SETTING, value: writes.currentPlan });
    });
  }

  async putProgramme(programme: Programme): Promise<void> {
    await this.db.playlists.put(programme);
  }

  /**
   * Record by record: a whole Bible is megabytes to read back, and reading them all in one
   * request would hold the page for the whole lot at once.
   */
  async allBibles(): Promise<BibleVersion[]> {
    const bibles: BibleVersion[] = [];
    await this.db.bibles.each((record) => {
      const bible = readBible(record);
      if (bible) bibles.push(bible);
    });
    return bibles;
  }

  async bible(code: string): Promise<BibleVersion | undefined> {
    return readBible(await this.db.bibles.get(code));
  }

  async putBible(bible: BibleVersion): Promise<void> {
    await this.db.bibles.put(bible);
  }

  deleteBible(code: string): Promise<void> {
    return this.db.bibles.delete(code);
  }

  /**
   * Media from newest to oldest. Sorted here rather than through the `createdAt` index: a record
   * without a valid `createdAt` is missing from the index, and it must still be listed.
   */
  async mediaNewestFirst(): Promise<MediaRecord[]> {
    const rows = (await this.db.media.toArray()).map(readMedia).filter(present);
    return rows.sort((a, b) => b.createdAt - a.createdAt);
  }

  async putMedia(media: MediaRecord): Promise<void> {
    await this.db.media.put(media);
  }

  deleteMedia(id: string): Promise<void> {
    return this.db.media.delete(id);
  }

  /** The stored value of a setting; `fallback` when there is none or it is null. */
  async getSetting(key: string, fallback: unknown): Promise<unknown> {
    const record = await this.db.settings.get(key);
    return record?.value ?? fallback;
  }

  async putSetting(key: string, value: unknown): Promise<void> {
    await this.db.settings.put({ key, value });
  }

  /** Keeps the first record of a song in a service; a later showing the same day changes nothing. */
  addUsage(record: UsageRecord): Promise<void> {
    const { usage } = this.db;
    return this.db.transaction("rw", usage, async () => {
      if ((await usage.get(record.id)) === undefined) await usage.add(record);
    });
  }

  async allUsage(): Promise<UsageRecord[]> {
    return (await this.db.usage.toArray()).map(readUsage).filter(present);
  }

  /** The usage records of the services from `fromDay` to `toDay`, both included. */
  async usageBetween(fromDay: string, toDay: string): Promise<UsageRecord[]> {
    if (fromDay > toDay) return [];
    const rows = await this.db.usage.where("day").between(fromDay, toDay, true, true).toArray();
    return rows.map(readUsage).filter(present);
  }

  /** Writes the seed's items and programme, and each of its Bibles whose code is not stored. */
  writeSeed(seed: LibrarySeed): Promise<void> {
    const { items, playlists, bibles } = this.db;
    return this.db.transaction("rw", items, playlists, bibles, async () => {
      await items.bulkPut(seed.items);
      await playlists.put(seed.programme);
      for (const bible of seed.bibles)
        if ((await bibles.get(bible.code)) === undefined) await bibles.put(bible);
    });
  }

  allSettings(): Promise<SettingRecord[]> {
    return this.db.settings.toArray();
  }

  /**
   * Writes a batch of new items all together or not at all. The records are handed over a few
   * at a time within the one transaction, so copying hundreds of songs does not hold the page.
   */
  importItems(batch: Item[]): Promise<void> {
    const { items } = this.db;
    return this.db.transaction("rw", items, async () => {
      for (let start = 0; start < batch.length; start += IMPORT_CHUNK_ITEMS)
        await items.bulkPut(batch.slice(start, start + IMPORT_CHUNK_ITEMS));
    });
  }

  /** Every table, its records through the repair step (settings as stored). */
  async readAll(): Promise<LibraryContents> {
    const { items, playlists, bibles, media, settings, usage } = this.db;
    const tables = [items, playlists, bibles, media, settings, usage];
    return this.db.transaction("r", tables, async () => ({
      items: (await items.toArray()).map(readItem).filter(present),
      playlists: (await playlists.toArray()).map(readProgramme).filter(present),
      bibles: (await bibles.toArray()).map(readBible).filter(present),
      media: (await media.toArray()).map(readMedia).filter(present),
      settings: await settings.toArray(),
      usage: (await usage.toArray()).map(readUsage).filter(present),
    }));
  }

  /** Replaces every table's records in one transaction: on any failure nothing changes. */
  replaceAll(contents: LibraryContents): Promise<void> {
    const { items, playlists, bibles, media, settings, usage } = this.db;
    const tables = [items, playlists, bibles, media, settings, usage];
    return this.db.transaction("rw", tables, async () => {
      await Promise.all(tables.map((t) => t.clear()));
      await items.bulkPut(contents.items);
      await playlists.bulkPut(contents.playlists);
      await bibles.bulkPut(contents.bibles);
      await media.bulkPut(contents.media);
      await settings.bulkPut(contents.settings);
      await usage.bulkPut(contents.usage);
    });
  }

  close(): void {
    this.db.close();
  }
}
