// Rooms and access keys of the cloud mode, and the page-environment checks every page shares.
import { localStore, readJson, sessionStore, writeJson } from "./jsonStorage";

export type Role = "control" | "remote" | "view";
export type RoomKeys = { control?: string; remote?: string; view?: string };
export type SavedRoom = { id: string; name: string; keys: RoomKeys; savedAt: number };

export const outputKinds = ["main", "stream", "lower-third", "chroma", "stage"] as const;
export type OutputKind = (typeof outputKinds)[number];

const SAVED_ROOMS_KEY = "tavelunelive.rooms";
/** Longest room name the inputs take (the service cuts longer ones to the same length). */
export const ROOM_NAME_MAX_CHARS = 80;
const SESSION_KEY_PREFIX = "tavelunelive.key.";
const ROOM_ID_PATTERN = /^\/r\/([a-z0-9]{12})(?:\/|$)/;

type HostGlobal = {
  __TAVELUNE_HOST__?: unknown;
  Capacitor?: { isNativePlatform?: () => boolean };
};

/** The marker the desktop host's webview shell injects at document start. */
export const HOST_MARKER = "__TAVELUNE_HOST__";

export function inDesktopHost(): boolean {
  return Boolean((globalThis as HostGlobal)[HOST_MARKER]);
}

export function inNativeApp(): boolean {
  const cap = (globalThis as HostGlobal).Capacitor;
  try {
    return typeof cap?.isNativePlatform === "function" && cap.isNativePlatform() === true;
  } catch {
    return false;
  }
}

export function isCloudMode(): boolean {
  if (typeof document === "undefined") return false;
  const meta = document.querySelector('meta[name="tavelunelive-mode"]');
  return meta?.getAttribute("content") === "cloud";
}

/** Room id of a path in cloud mode; outside cloud mode a page never has one. */
export function roomIdOfPath(pathname: string, cloud: boolean): string | undefined {
  if (!cloud) return undefined;
  return ROOM_ID_PATTERN.exec(pathname)?.[1];
}

export function currentRoomId(): string | undefined {
  if (typeof location === "undefined") return undefined;
  return roomIdOfPath(location.pathname, isCloudMode());
}

export function keyRole(key?: string | null): Role | undefined {
  if (typeof key !== "string") return undefined;
  if (key.startsWith("c_")) return "control";
  if (key.startsWith("r_")) return "remote";
  if (key.startsWith("v_")) return "view";
  return undefined;
}

function isSavedRoom(value: unknown): value is SavedRoom {
  if (!value || typeof value !== "object") return false;
  const r = value as Record<string, unknown>;
  return typeof r.id === "string";
}

function normaliseSavedRoom(r: SavedRoom): SavedRoom {
  const keys: RoomKeys = {};
  const raw = r.keys && typeof r.keys === "object" ? (r.keys as Record<string, unknown>) : {};
  for (const role of ["control", "remote", "view"] as const) {
    if (typeof raw[role] === "string") keys[role] = raw[role] as string;
  }
  return {
    id: r.id,
    name: typeof r.name === "string" ? r.name : "",
    keys,
    savedAt: typeof r.savedAt === "number" && Number.isFinite(r.savedAt) ? r.savedAt : 0,
  };
}

export function listSavedRooms(): SavedRoom[] {
  const raw = readJson<unknown>(localStore(), SAVED_ROOMS_KEY, []);
  if (!Array.isArray(raw)) return [];
  return raw
    .filter(isSavedRoom)
    .map(normaliseSavedRoom)
    .sort((a, b) => b.savedAt - a.savedAt);
}

export function saveRoom(id: string, name: string, keys: RoomKeys): void {
  const all = listSavedRooms();
  const existing = all.find((r) => r.id === id);
  const others = all.filter((r) => r.id !== id);
  others.push({
    id,
    name,
    keys: { ...(existing?.keys ?? {}), ...definedKeys(keys) },
    savedAt: Date.now(),
  });
  writeJson(localStore(), SAVED_ROOMS_KEY, others);
}

function definedKeys(keys: RoomKeys): RoomKeys {
  const out: RoomKeys = {};
  for (const role of ["control", "remote", "view"] as const) {
    if (keys[role] !== undefined) out[role] = keys[role];
  }
  return out;
}

export function forgetRoom(id: string): void {
  writeJson(
    localStore(),
    SAVED_ROOMS_KEY,
    listSavedRooms().filter((r) => r.id !== id),
  );
}

export function savedKeys(id: string | undefined = currentRoomId()): RoomKeys {
  if (!id) return {};
  return listSavedRooms().find((r) => r.id === id)?.keys ?? {};
}

export function currentAccessKey(): string | undefined {
  const id = currentRoomId();
  if (!id) return undefined;
  const fragment = typeof location === "undefined" ? "" : location.hash.replace(/^#/, "");
  const k = new URLSearchParams(fragment).get("k");
  if (k && keyRole(k)) {
    writeJson(sessionStore(), SESSION_KEY_PREFIX + id, k);
    if (keyRole(k) === "control") {
      const saved = listSavedRooms().find((r) => r.id === id);
      saveRoom(id, saved?.name ?? "", { control: k });
    }
    return k;
  }
  const session = readJson<unknown>(sessionStore(), SESSION_KEY_PREFIX + id, undefined);
  if (typeof session === "string" && session) return session;
  return savedKeys(id).control;
}

export function roleLink(role: Role, path: string): string {
  const id = currentRoomId() ?? "";
  const key = savedKeys(id)[role] ?? (role === "control" ? currentAccessKey() : undefined);
  return `${location.origin}/r/${id}${path}${key ? `#k=${key}` : ""}`;
}

export function roomApiRequest(path: string): { url: string; headers: Record<string, string> } {
  const id = currentRoomId() ?? "";
  const key = currentAccessKey();
  return {
    url: `${location.origin}/api/r/${id}${path}`,
    headers: key ? { authorization: `Bearer ${key}` } : {},
  };
}
