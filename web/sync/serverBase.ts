// Where a page finds its relay server.
import { localStore, readJson, writeJson } from "./page/jsonStorage";
import { inDesktopHost, inNativeApp } from "./page/rooms";

export const SERVER_BASE_KEY = "tavelunelive.server";
/** The local relay server as the desktop host starts it. */
export const DESKTOP_HOST_BASE = "http://127.0.0.1:8080";
/** Scheme, host and optional port; no path, not even a trailing "/". */
const SERVER_PARAM_PATTERN = /^https?:\/\/[\w.-]+(:\d+)?$/;

function storedServerBase(): string {
  const stored = readJson<unknown>(localStore(), SERVER_BASE_KEY, "");
  return typeof stored === "string" ? stored : "";
}

/** The page's server base, worked out afresh at every call; empty when none is known. */
export function resolveServerBase(): string {
  const search = typeof location === "undefined" ? "" : location.search;
  const param = new URLSearchParams(search).get("server");
  if (param !== null && SERVER_PARAM_PATTERN.test(param)) {
    writeJson(localStore(), SERVER_BASE_KEY, param);
    return param;
  }
  if (inDesktopHost()) return DESKTOP_HOST_BASE;
  if (inNativeApp()) return storedServerBase();
  return typeof location === "undefined" ? "" : location.origin;
}

export function saveServerBase(address: string): void {
  writeJson(localStore(), SERVER_BASE_KEY, address.replace(/\/+$/, ""));
}
