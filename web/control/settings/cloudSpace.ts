// The cloud space's two requests from the settings dialog, renaming the room and rotating its
// remote and output keys, and what each saves in this browser. Failures are answers, never thrown:
// the panel shows them as a warning.
import { currentRoomId, roomApiRequest, saveRoom, type RoomKeys } from "../../sync/page/rooms";

export const RENAMED = "Nom de l'espace enregistré";
export const RENAME_FAILED = "Enregistrement impossible";
export const ROTATE_QUESTION =
  "Changer les clés de télécommande et de sortie ? Tous les téléphones et toutes les sorties (OBS, projecteur) devront être reconnectés avec les nouveaux liens.";
export const ROTATED = "Nouvelles clés : recopiez les liens des sorties et rescannez le QR Code";
export const ROTATE_FAILED = "Changement des clés impossible";

type Fetch = (url: string, init: RequestInit) => Promise<Response>;

/** POSTs `body` to the room's `path`; the JSON answer, or none on any failure. */
async function post(path: string, body: unknown, fetchImpl: Fetch): Promise<unknown> {
  const { url, headers } = roomApiRequest(path);
  try {
    const res = await fetchImpl(url, {
      method: "POST",
      headers: { ...headers, "content-type": "application/json" },
      body: JSON.stringify(body),
    });
    if (!res.ok) return undefined;
    return (await res.json()) as unknown;
  } catch {
    return undefined;
  }
}

/** Renames the room; saves the name as the service stored it (it may trim it). */
export async function renameRoom(name: string, fetchImpl: Fetch = fetch): Promise<boolean> {
  const id = currentRoomId();
  const answer = (await post("/rename", { name }, fetchImpl)) as { name?: unknown } | undefined;
  if (!id || typeof answer?.name !== "string") return false;
  saveRoom(id, answer.name, {});
  return true;
}

/**
 * Rotates the remote and view keys. The new keys are saved over the old ones (the control key
 * stays) with `typedName`, the name box's text at that moment.
 */
export async function rotateKeys(typedName: string, fetchImpl: Fetch = fetch): Promise<boolean> {
  const id = currentRoomId();
  const answer = (await post("/rotate", {}, fetchImpl)) as { keys?: unknown } | undefined;
  const keys = answer?.keys as RoomKeys | undefined;
  if (!id || typeof keys?.remote !== "string" || typeof keys.view !== "string") return false;
  saveRoom(id, typedName, { remote: keys.remote, view: keys.view });
  return true;
}
