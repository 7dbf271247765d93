// Song databases made of files read together: EasyWorship's "Songs.DB" with its memo file
// "Songs.MB", EasyWorship 6 and 7's "Songs.db" with "SongWords.db", and OpenLP's single SQLite
// file. Parts are known by content; the companion of a part is looked for in the same folder
// first, then anywhere in the import (files chosen together have no folder). A part whose
// companion is missing is refused with the companion's name.

import { isEasyWorshipTable, isParadoxMemo, readEasyWorshipDb } from "./readEasyWorshipDb";
import { isEasyWorship6Songs, isEasyWorship6Words, readEasyWorship6 } from "./readEasyWorship6";
import { isOpenLpDatabase, readOpenLp } from "./readOpenLp";
import { songFileRead, type SongFileRead } from "./readSongFile";
import { songImportMessages as messages } from "./songImportMessages";
import type { SongProgress } from "./songRecord";
import { isSqlite, openSqlite, type SongDatabase } from "./sqliteDatabase";

export type DatabaseFile = { name: string; bytes: Uint8Array };

export const isDatabasePart = (bytes: Uint8Array) =>
  isSqlite(bytes) || isEasyWorshipTable(bytes) || isParadoxMemo(bytes);

type Role = "openlp" | "ew6-songs" | "ew6-words" | "ew-table" | "ew-memo" | "other";
type Part = { file: DatabaseFile; role: Role; db?: SongDatabase; folder: string };

const folderOf = (name: string) => name.slice(0, name.lastIndexOf("/") + 1).toLowerCase();
const baseOf = (name: string) => name.slice(name.lastIndexOf("/") + 1);

const companions: Readonly<Partial<Record<Role, { role: Role; name: string }>>> = {
  "ew6-songs": { role: "ew6-words", name: "SongWords.db" },
  "ew6-words": { role: "ew6-songs", name: "Songs.db" },
  "ew-table": { role: "ew-memo", name: "Songs.MB" },
  "ew-memo": { role: "ew-table", name: "Songs.DB" },
};

function sqliteRole(db: SongDatabase): Role {
  if (isOpenLpDatabase(db)) return "openlp";
  if (isEasyWorship6Songs(db)) return "ew6-songs";
  if (isEasyWorship6Words(db)) return "ew6-words";
  return "other";
}

/** Reads every database among the files; one result per database (or refused part). */
export async function readSongDatabases(
  files: readonly DatabaseFile[],
  onSong?: SongProgress,
): Promise<SongFileRead[]> {
  const results: SongFileRead[] = [];
  const parts: Part[] = [];
  for (const file of files) {
    const folder = folderOf(file.name);
    if (!isSqlite(file.bytes)) {
      const role = isEasyWorshipTable(file.bytes) ? "ew-table" : "ew-memo";
      parts.push({ file, role, folder });
      continue;
    }
    let db: SongDatabase;
    try {
      db = await openSqlite(file.bytes);
    } catch (error) {
      results.push({
        name: file.name,
        error:
          error instanceof Error && /wasm|fetch|WebAssembly/i.test(error.message)
            ? messages.sqliteUnavailable
            : messages.damagedDatabase,
      });
      continue;
    }
    try {
      parts.push({ file, role: sqliteRole(db), db, folder });
    } catch {
      db.close();
      results.push({ name: file.name, error: messages.damagedDatabase });
    }
  }

  const used = new Set<Part>();
  const companionOf = (part: Part): Part | undefined => {
    const wanted = companions[part.role]?.role;
    const free = parts.filter((p) => p.role === wanted && !used.has(p));
    return free.find((p) => p.folder === part.folder) ?? (free.length === 1 ? free[0] : undefined);
  };

  for (const part of parts) {
    if (used.has(part)) continue;
    used.add(part);
    const { name } = part.file;
    if (part.role === "other") {
      results.push({ name, error: messages.otherDatabase });
      continue;
    }
    if (part.role === "openlp") {
      results.push(read(name, "openlp", () => readOpenLp(part.db!, onSong)));
      continue;
    }
    const companion = companionOf(part);
    if (!companion) {
      results.push({
        name,
        error: messages.missingCompanion(baseOf(name), companions[part.role]!.name),
      });
      continue;
    }
    used.add(companion);
    const [main, other] =
      part.role === "ew6-songs" || part.role === "ew-table" ? [part, companion] : [companion, part];
    const label = main.file.name;
    if (main.role === "ew6-songs")
      results.push(
        read(label, "easyworship6", () => readEasyWorship6(main.db!, other.db!, onSong)),
      );
    else
      results.push(
        read(label, "easyworship", () =>
          readEasyWorshipDb(main.file.bytes, other.file.bytes, onSong),
        ),
      );
  }
  for (const part of parts) part.db?.close();
  return results;
}

function read(
  name: string,
  format: Parameters<typeof songFileRead>[1],
  reader: () => ReturnType<typeof readOpenLp>,
): SongFileRead {
  try {
    return songFileRead(name, format, reader());
  } catch {
    // A page or a memo that cannot be read: the database is damaged, whatever the engine says.
    return { name, error: messages.damagedDatabase };
  }
}
