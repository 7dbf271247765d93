// Deleting a stored file on the relay that holds it: the local relay, or the cloud room on its
// control key.
import { isCloudMode, roomApiRequest } from "../../sync/page/rooms";
import { resolveServerBase } from "../../sync/serverBase";
import type { UploadRequest } from "./sendMedia";

export type DeleteOutcome =
  | { kind: "deleted" }
  /** The relay has no such file (already deleted, or another relay's). */
  | { kind: "gone" }
  /** The relay's kept state shows it on some screen. */
  | { kind: "onAir" }
  | { kind: "failed"; status: number }
  | { kind: "unreachable" };

/** Where a record's file is deleted; nothing for an address that is not a stored file's. */
export function deleteRequest(url: string): UploadRequest | null {
  if (!url.startsWith("/media/")) return null;
  const name = url.slice(url.lastIndexOf("/") + 1);
  if (name === "") return null;
  if (isCloudMode()) return roomApiRequest(`/media/${encodeURIComponent(name)}`);
  return { url: `${resolveServerBase()}/api/media/${encodeURIComponent(name)}`, headers: {} };
}

export async function deleteMedia(url: string): Promise<DeleteOutcome> {
  const request = deleteRequest(url);
  if (!request) return { kind: "gone" };
  let status: number;
  try {
    status = (await fetch(request.url, { method: "DELETE", headers: request.headers })).status;
  } catch {
    return { kind: "unreachable" };
  }
  if (status >= 200 && status < 300) return { kind: "deleted" };
  if (status === 404) return { kind: "gone" };
  if (status === 409) return { kind: "onAir" };
  return { kind: "failed", status };
}
