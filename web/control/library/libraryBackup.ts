// The library backup file: every table of the library database in one versioned JSON record.
// Reading one back runs every record through the same repair step as stored records, and refuses
// the whole file when any record cannot be repaired, so that a damaged file changes nothing.

import { fieldsOf } from "../../sync/fieldReaders";
import type { BibleVersion } from "../bible/bibleVersion";
import {
  isTransientItemId,
  type Item,
  type MediaRecord,
  type Programme,
  type SettingRecord,
} from "./records";
import { readBible, readItem, readMedia, readProgramme } from "./storedRecords";
import { readUsage, type UsageRecord } from "./usageRecord";

const LIBRARY_BACKUP_FORMAT = "tavelunelive.library";
const LIBRARY_BACKUP_VERSION = 1;

/** What the library database holds, table by table. */
export type LibraryContents = {
  items: Item[];
  playlists: Programme[];
  bibles: BibleVersion[];
  media: MediaRecord[];
  settings: SettingRecord[];
  /** The songs put on air, for the usage report. */
  usage: UsageRecord[];
};

export type LibraryBackup = LibraryContents & {
  format: typeof LIBRARY_BACKUP_FORMAT;
  version: typeof LIBRARY_BACKUP_VERSION;
  /** When the backup was made, in milliseconds. */
  savedAt: number;
};

export type BackupRead = { contents: LibraryContents; savedAt: number } | { error: string };

const backupMessages = {
  notJson: "Fichier illisible : ce n'est pas du JSON.",
  notBackup: "Ce fichier n'est pas une sauvegarde de bibliothèque TaveluneLive.",
  newer: (version: number) =>
    `Sauvegarde faite par une version plus récente de TaveluneLive (format ${version}).`,
  missing: (table: string) => `Sauvegarde incomplète : « ${table} » manque.`,
  damaged: (table: string, position: number) =>
    `Sauvegarde abîmée : l'enregistrement ${position} de « ${table} » est illisible.`,
} as const;

export function makeLibraryBackup(contents: LibraryContents, savedAt: number): LibraryBackup {
  return {
    format: LIBRARY_BACKUP_FORMAT,
    version: LIBRARY_BACKUP_VERSION,
    savedAt,
    ...contents,
    // The transient scripture item never belongs to the library.
    items: contents.items.filter((i) => !isTransientItemId(i.id)),
  };
}

const pad = (n: number) => String(n).padStart(2, "0");

/** "tavelunelive-bibliotheque-2026-03-08.json", the date in the operator's time zone. */
export function libraryBackupFileName(at: Date): string {
  return `tavelunelive-bibliotheque-${at.getFullYear()}-${pad(at.getMonth() + 1)}-${pad(at.getDate())}.json`;
}

const TABLES = ["items", "playlists", "bibles", "media", "settings", "usage"] as const;

/**
 * The backup as JSON text in pieces, to make a file from without one large string. Records are
 * never changed in place, so the text of one already written comes from `cache`: a snapshot
 * after a small change does not serialise every installed Bible again.
 */
export function libraryBackupParts(
  backup: LibraryBackup,
  cache: WeakMap<object, string> = new WeakMap(),
): string[] {
  const json = (record: object) => {
    let text = cache.get(record);
    if (text === undefined) cache.set(record, (text = JSON.stringify(record)));
    return text;
  };
  const { format, version, savedAt } = backup;
  const parts = [JSON.stringify({ format, version, savedAt }).slice(0, -1)];
  for (const table of TABLES) {
    parts.push(`,${JSON.stringify(table)}:[`);
    backup[table].forEach((record, i) => parts.push(i ? `,${json(record)}` : json(record)));
    parts.push("]");
  }
  parts.push("}");
  return parts;
}

class BackupError extends Error {}

function readTable<T>(
  backup: Record<string, unknown>,
  table: string,
  repair: (value: unknown) => T | undefined,
): T[] {
  const rows = backup[table];
  if (!Array.isArray(rows)) throw new BackupError(backupMessages.missing(table));
  return rows.map((row, i) => {
    const record = repair(row);
    if (record === undefined) throw new BackupError(backupMessages.damaged(table, i + 1));
    return record;
  });
}

function readSetting(value: unknown): SettingRecord | undefined {
  const f = fieldsOf(value);
  return f && typeof f.key === "string" && f.key
    ? { key: f.key, value: f.value ?? null }
    : undefined;
}

/** A parsed backup file's contents, every record repaired, or why the file is refused. */
export function readLibraryBackup(value: unknown): BackupRead {
  const backup = fieldsOf(value);
  if (!backup || backup.format !== LIBRARY_BACKUP_FORMAT)
    return { error: backupMessages.notBackup };
  const version = backup.version;
  if (typeof version !== "number" || !Number.isInteger(version) || version < 1)
    return { error: backupMessages.notBackup };
  if (version > LIBRARY_BACKUP_VERSION) return { error: backupMessages.newer(version) };
  try {
    const contents: LibraryContents = {
      items: readTable(backup, "items", readItem).filter((i) => !isTransientItemId(i.id)),
      playlists: readTable(backup, "playlists", readProgramme),
      bibles: readTable(backup, "bibles", readBible),
      media: readTable(backup, "media", readMedia),
      settings: readTable(backup, "settings", readSetting),
      // Backups made before the usage report have no such table.
      usage: backup.usage === undefined ? [] : readTable(backup, "usage", readUsage),
    };
    const savedAt = typeof backup.savedAt === "number" ? backup.savedAt : 0;
    return { contents, savedAt };
  } catch (error) {
    if (error instanceof BackupError) return { error: error.message };
    throw error;
  }
}

/** The text of a backup file, read back. */
export function parseLibraryBackup(text: string): BackupRead {
  let value: unknown;
  try {
    value = JSON.parse(text.startsWith("\uFEFF") ? text.slice(1) : text);
  } catch {
    return { error: backupMessages.notJson };
  }
  return readLibraryBackup(value);
}
