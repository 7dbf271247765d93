// Where the control room's library snapshots live: its relay, or its room in cloud mode.

import { isCloudMode, roomApiRequest } from "../../sync/page/rooms";
import { resolveServerBase } from "../../sync/serverBase";

export type SnapshotEntry = { id: string; savedAt: number; bytes: number };

function endpoint(path = ""): { url: string; headers: Record<string, string> } | undefined {
  if (isCloudMode()) return roomApiRequest(`/library-backup${path}`);
  const base = resolveServerBase();
  return base ? { url: `${base}/api/library-backup${path}`, headers: {} } : undefined;
}

export async function sendLibrarySnapshot(body: Blob): Promise<boolean> {
  const target = endpoint();
  if (!target) return false;
  try {
    const res = await fetch(target.url, {
      method: "PUT",
      headers: { ...target.headers, "content-type": "application/json" },
      body,
    });
    return res.ok;
  } catch {
    return false;
  }
}

/** The relay's snapshots, newest first; empty when the relay keeps none or cannot be reached. */
export async function listLibrarySnapshots(): Promise<SnapshotEntry[]> {
  const target = endpoint();
  if (!target) return [];
  try {
    const res = await fetch(target.url, { headers: target.headers, cache: "no-store" });
    if (!res.ok) return [];
    const body = (await res.json()) as { backups?: unknown };
    if (!Array.isArray(body.backups)) return [];
    return body.backups.flatMap((b) => {
      const e = b as Partial<SnapshotEntry>;
      return typeof e.id === "string" &&
        typeof e.savedAt === "number" &&
        typeof e.bytes === "number"
        ? [{ id: e.id, savedAt: e.savedAt, bytes: e.bytes }]
        : [];
    });
  } catch {
    return [];
  }
}

/** One snapshot's text; throws when it cannot be fetched. */
export async function fetchLibrarySnapshot(id: string): Promise<string> {
  const target = endpoint(`/${encodeURIComponent(id)}`);
  if (!target) throw new Error("no relay");
  const res = await fetch(target.url, { headers: target.headers, cache: "no-store" });
  if (!res.ok) throw new Error(`status ${res.status}`);
  return res.text();
}
