// The records the control room keeps in its library database.

import type {
  Background,
  DualLayout,
  LiveState,
  Slide,
  SlideKind,
  SongMusic,
  TextStyle,
} from "../../sync/liveState";

export type ItemKind = SlideKind;

export type AuthorRole = "words" | "music" | "translation";
export type SongAuthor = { name: string; role?: AuthorRole };
export type Songbook = { name: string; entry?: string };

/** Who wrote a song and who holds its rights, as an imported file gave them. */
export type SongCredits = {
  authors?: SongAuthor[];
  copyright?: string;
  /** CCLI song number. */
  ccli?: string;
  songbook?: Songbook;
};

export type { SongMusic } from "../../sync/liveState";

export type Item = {
  id: string;
  kind: ItemKind;
  title: string;
  slides: Slide[];
  /** A song's sections left out of its singing order, kept to be sung again. */
  unsung?: Slide[];
  /** Item-wide background; absent for the show-wide one. */
  background?: Background;
  /** Songs read from other programs' files keep their credits. */
  credits?: SongCredits;
  /** How the text of a song or an announcement sits on the screens; absent for the usual. */
  style?: TextStyle;
  /** A song's key, and how its band plays it; absent for items without chords. */
  music?: SongMusic;
  createdAt: number;
  updatedAt: number;
};

/**
 * A service plan: one named programme among those the library keeps ("Culte du 10 janvier"),
 * the first of them with id "main". The same item id may occur several times. Stored in the
 * database's "playlists" table and a backup's "playlists" field: those names are the stored
 * format, kept when the code took the one word "programme".
 */
export type Programme = {
  id: string;
  name: string;
  itemIds: string[];
  updatedAt: number;
};

export type MediaRecord = {
  id: string;
  name: string;
  /** What the relay returned for the stored file; "/media/…" is resolved at display time. */
  url: string;
  type: "image" | "video";
  createdAt: number;
};

export type SettingRecord = { key: string; value: unknown };

/** The part of the live state that survives a restart. */
export type LookSettings = Pick<LiveState, "background" | "transition" | "dualLook" | "brand">;

export type BiblePrefs = {
  primary: string;
  /** Code of the second version shown beside the first, or null for none. */
  secondary: string | null;
  layout: DualLayout;
};

/** The first plan's id: the one programme of libraries made before there were several. */
export const PROGRAMME_ID = "main";
/** Setting naming the plan the room opens on. */
export const CURRENT_PLAN_SETTING = "programme.current";
export { PLAN_NAME_MAX_CHARS } from "../../sync/liveState";
export const LOOK_SETTING = "live.look";
export const BIBLE_PREFS_SETTING = "bible.prefs";
/** Id of the transient scripture item shown live from the Bible module; never stored. */
export const LIVE_SCRIPTURE_ID = "bible-live";
/**
 * Id of the transient scripture item waiting in the preview, copied to `LIVE_SCRIPTURE_ID` when
 * sent, so preparing a passage never changes the one on air; never stored.
 */
export const PREVIEW_SCRIPTURE_ID = "bible-preview";
/**
 * Id of the transient item holding the slides on air that another control room sent, when this
 * room's library does not have them (another computer's library); never stored.
 */
export const KEPT_ITEM_ID = "kept-live";

/** Items that live in memory only: hidden from the library, the palette and backups. */
export function isTransientItemId(id: string): boolean {
  return id === LIVE_SCRIPTURE_ID || id === PREVIEW_SCRIPTURE_ID || id === KEPT_ITEM_ID;
}

export function defaultBiblePrefs(): BiblePrefs {
  return { primary: "LSG", secondary: "KJV", layout: "split" };
}

export function emptyProgramme(now: number): Programme {
  return { id: PROGRAMME_ID, name: "Programme", itemIds: [], updatedAt: now };
}
