// The reader's choices on the follow page, kept in local storage so a reload keeps them.
import { localStore, readJson, writeJson } from "../sync/page/jsonStorage";
import { followLanguages, type FollowLanguage } from "./followView";

export const FOLLOW_PREFS_KEY = "tavelunelive.follow";
/** Text sizes the control steps through, in CSS px. */
export const FOLLOW_FONT_SIZES_PX = [18, 21, 24, 28, 32, 38, 44, 52, 60] as const;
const DEFAULT_SIZE_INDEX = 3;

export type FollowTheme = "dark" | "light";
export type FollowPrefs = { sizeIndex: number; theme: FollowTheme; language: FollowLanguage };

export function defaultFollowPrefs(prefersLight: boolean): FollowPrefs {
  return {
    sizeIndex: DEFAULT_SIZE_INDEX,
    theme: prefersLight ? "light" : "dark",
    language: "first",
  };
}

/** Stored choices, each repaired to its default when missing or out of range. */
export function readFollowPrefs(
  prefersLight: boolean,
  storage: Storage | undefined = localStore(),
): FollowPrefs {
  const fallback = defaultFollowPrefs(prefersLight);
  const stored = readJson<Partial<Record<keyof FollowPrefs, unknown>> | null>(
    storage,
    FOLLOW_PREFS_KEY,
    null,
  );
  if (!stored || typeof stored !== "object") return fallback;
  const size = stored.sizeIndex;
  return {
    sizeIndex:
      typeof size === "number" &&
      Number.isInteger(size) &&
      size >= 0 &&
      size < FOLLOW_FONT_SIZES_PX.length
        ? size
        : fallback.sizeIndex,
    theme: stored.theme === "light" || stored.theme === "dark" ? stored.theme : fallback.theme,
    language: followLanguages.includes(stored.language as FollowLanguage)
      ? (stored.language as FollowLanguage)
      : fallback.language,
  };
}

export function writeFollowPrefs(prefs: FollowPrefs, storage: Storage | undefined = localStore()) {
  writeJson(storage, FOLLOW_PREFS_KEY, prefs);
}

/** The next size index one step smaller (-1) or larger (+1), held inside the list. */
export function stepSize(index: number, step: -1 | 1): number {
  return Math.min(FOLLOW_FONT_SIZES_PX.length - 1, Math.max(0, index + step));
}
