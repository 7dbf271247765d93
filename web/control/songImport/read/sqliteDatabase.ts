// SQLite song databases (OpenLP, EasyWorship 6 and 7) opened from their bytes with sql.js. The
// engine (a WebAssembly build) is loaded once, with the first database of a session; the room's
// first load never carries it.

import initSqlJs, { type Database, type SqlJsStatic, type SqlValue } from "sql.js";
import wasmUrl from "sql.js/dist/sql-wasm-browser.wasm?url";

const SQLITE_MAGIC = "SQLite format 3\0";

export const isSqlite = (bytes: Uint8Array) =>
  bytes.length >= 100 && [...SQLITE_MAGIC].every((c, i) => bytes[i] === c.charCodeAt(0));

let engine: Promise<SqlJsStatic> | undefined;

// Under Node (the unit tests) sql.js finds its own wasm file; a page fetches the built one.
const inBrowser =
  typeof (globalThis as { document?: unknown }).document !== "undefined" ||
  typeof (globalThis as { WorkerGlobalScope?: unknown }).WorkerGlobalScope !== "undefined";

function loadEngine(): Promise<SqlJsStatic> {
  engine ??= initSqlJs(inBrowser ? { locateFile: () => wasmUrl } : undefined).catch((error) => {
    engine = undefined;
    throw error;
  });
  return engine;
}

export type Row = Record<string, SqlValue>;

/** A database opened read-only in memory; `close` frees it. */
export type SongDatabase = {
  tables(): Set<string>;
  columns(table: string): Set<string>;
  /** Every row of a query; a damaged page throws. */
  rows(sql: string): Row[];
  close(): void;
};

/** Opens the bytes; throws when they are not a readable database. */
export async function openSqlite(bytes: Uint8Array): Promise<SongDatabase> {
  const SQL = await loadEngine();
  const db: Database = new SQL.Database(bytes);
  const rows = (sql: string): Row[] => {
    const statement = db.prepare(sql);
    try {
      const out: Row[] = [];
      while (statement.step()) out.push(statement.getAsObject());
      return out;
    } finally {
      statement.free();
    }
  };
  // Reading the schema is what finds a file that is not a database at all.
  const tables = new Set(
    rows("SELECT name FROM sqlite_master WHERE type = 'table'").map((r) =>
      String(r.name).toLowerCase(),
    ),
  );
  return {
    tables: () => tables,
    columns: (table) =>
      new Set(
        rows(`PRAGMA table_info("${table.replace(/"/g, '""')}")`).map((r) =>
          String(r.name).toLowerCase(),
        ),
      ),
    rows,
    close: () => db.close(),
  };
}

export const text = (value: SqlValue | undefined): string =>
  value === null || value === undefined
    ? ""
    : value instanceof Uint8Array
      ? new TextDecoder().decode(value)
      : String(value);
