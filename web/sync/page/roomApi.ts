// A cloud room's keys and records from the room service: the remote and view keys derived from
// the control key, the room's name refreshed, a new room created. Only the control room and the
// cloud home ask for them, so the pages every screen loads do without.
import { ROOM_KEY_LABEL } from "./roomKeyLabel";
import {
  currentAccessKey,
  currentRoomId,
  keyRole,
  roomApiRequest,
  saveRoom,
  type RoomKeys,
} from "./rooms";

function base64Url(bytes: Uint8Array): string {
  let binary = "";
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

export async function deriveRoleKey(
  controlKey: string,
  role: "remote" | "view",
  generation: number,
): Promise<string> {
  const enc = new TextEncoder();
  const key = await crypto.subtle.importKey(
    "raw",
    enc.encode(controlKey),
    { name: "HMAC", hash: "SHA-256" },
    false,
    ["sign"],
  );
  const message = enc.encode(`${ROOM_KEY_LABEL}:${role}:${Math.trunc(generation)}`);
  const digest = new Uint8Array(await crypto.subtle.sign("HMAC", key, message));
  return `${role[0]}_${base64Url(digest).slice(0, 32)}`;
}

export async function refreshRoomInfo(): Promise<string | undefined> {
  const id = currentRoomId();
  const key = currentAccessKey();
  if (!id || keyRole(key) !== "control" || !globalThis.crypto?.subtle) return undefined;
  const { url, headers } = roomApiRequest("/info");
  const res = await fetch(url, { headers });
  if (!res.ok) return undefined;
  const body = (await res.json()) as { name?: unknown; gen?: unknown };
  const name = typeof body.name === "string" ? body.name : "";
  const gen = typeof body.gen === "number" && Number.isFinite(body.gen) ? body.gen : 0;
  const controlKey = key as string;
  saveRoom(id, name, {
    control: controlKey,
    remote: await deriveRoleKey(controlKey, "remote", gen),
    view: await deriveRoleKey(controlKey, "view", gen),
  });
  return name;
}

export type CreatedRoom = { id: string; name: string; keys: RoomKeys };

export async function createRoom(name: string): Promise<CreatedRoom> {
  const res = await fetch("/api/rooms", {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ name }),
  });
  if (res.status === 429) {
    throw new Error("Trop d'espaces créés depuis cette connexion : réessayez dans une heure.");
  }
  if (!res.ok) throw new Error(`Création impossible (${res.status}).`);
  const body = (await res.json()) as CreatedRoom;
  saveRoom(body.id, typeof body.name === "string" ? body.name : "", body.keys ?? {});
  return body;
}
