// The one repair step for records read back from the library database: a record written by an
// older build, or cut short, comes back with safe values instead of crashing a panel. A record
// that cannot be repaired (no key) reads as absent.

import {
  isSection,
  slideKinds,
  transitions,
  type Brand,
  type Section,
  type Slide,
  type SlideKind,
  type SlideText,
} from "../../sync/liveState";
import { clockTime } from "../../sync/clockTime";
import { fieldsOf, finite, oneOf, optionalText, text } from "../../sync/fieldReaders";
import { readBackground, readSlideMedia } from "../../sync/readLiveState";
import { readSlideChords } from "../../sync/readSlideChords";
import { readSongMusic } from "../../sync/readSongMusic";
import { readTextStyle } from "../../sync/readTextStyle";
import { hasInlineChords, splitInlineChords } from "../../music/inlineChords";
import { bookById } from "../bible/bibleBooks";
import type { BibleBooks, BibleVersion } from "../bible/bibleVersion";
import { newId } from "../../sync/newId";
import {
  defaultBiblePrefs,
  type BiblePrefs,
  type Item,
  type LookSettings,
  type MediaRecord,
  type Programme,
  type AuthorRole,
  type SongCredits,
} from "./records";
import { planName } from "./servicePlans";

const time = (value: unknown): number => finite(value, 0);

const sectionOfKind: Record<SlideKind, Section> = {
  song: "verse",
  scripture: "scripture",
  announcement: "announcement",
  countdown: "countdown",
  media: "blank",
};

function readSlideText(value: unknown, song: boolean): SlideText | undefined {
  const f = fieldsOf(value);
  if (!f) return undefined;
  let lines = Array.isArray(f.lines) ? f.lines.filter((l) => typeof l === "string") : [];
  let chords = readSlideChords(f.chords, lines);
  // Builds before chords were kept projected a paste's "[G]" as text: move them out of the line.
  if (song && !chords && hasInlineChords(lines)) ({ lines, chords } = splitInlineChords(lines));
  const result: SlideText = { lines };
  if (chords?.length) result.chords = chords;
  const reference = optionalText(f.reference);
  const version = optionalText(f.version);
  if (reference !== undefined) result.reference = reference;
  if (version !== undefined) result.version = version;
  return result;
}

export function readSlide(value: unknown, itemKind: SlideKind): Slide | undefined {
  const f = fieldsOf(value);
  if (!f) return undefined;
  const kind = oneOf(slideKinds, f.kind) ?? itemKind;
  const media = kind === "media" ? readSlideMedia(f.media) : undefined;
  // A picture slide whose picture is lost cannot be repaired: left out rather than shown blank.
  if (kind === "media" && !media) return undefined;
  const slide: Slide = {
    id: typeof f.id === "string" && f.id ? f.id : newId(),
    kind,
    section: isSection(f.section) ? f.section : sectionOfKind[kind],
    label: text(f.label),
    text: readSlideText(f.text, kind === "song") ?? { lines: [] },
  };
  const title = optionalText(f.title);
  if (title !== undefined) slide.title = title;
  const secondary = readSlideText(f.secondary, kind === "song");
  if (secondary) {
    slide.secondary = secondary;
    slide.dualLayout = oneOf(["split", "stacked"] as const, f.dualLayout) ?? "split";
  }
  if (typeof f.countdownSec === "number" && f.countdownSec > 0)
    slide.countdownSec = Math.round(f.countdownSec);
  else if (kind === "countdown") slide.countdownSec = 300;
  if (kind === "countdown" && typeof f.countdownUntil === "string" && clockTime(f.countdownUntil))
    slide.countdownUntil = f.countdownUntil;
  if (media) slide.media = media;
  const background = readBackground(f.background);
  if (background) slide.background = background;
  return slide;
}

export function readItem(value: unknown): Item | undefined {
  const f = fieldsOf(value);
  if (!f || typeof f.id !== "string" || !f.id) return undefined;
  const kind = oneOf(slideKinds, f.kind) ?? "song";
  const slides = Array.isArray(f.slides) ? f.slides : [];
  const item: Item = {
    id: f.id,
    kind,
    title: text(f.title),
    slides: slides.flatMap((s) => readSlide(s, kind) ?? []),
    createdAt: time(f.createdAt),
    updatedAt: time(f.updatedAt),
  };
  const unsung = Array.isArray(f.unsung) ? f.unsung.flatMap((s) => readSlide(s, kind) ?? []) : [];
  if (unsung.length) item.unsung = unsung;
  const background = readBackground(f.background);
  if (background) item.background = background;
  const credits = readCredits(f.credits);
  if (credits) item.credits = credits;
  const style = readTextStyle(f.style);
  if (style) item.style = style;
  const music = readSongMusic(f.music);
  if (music) item.music = music;
  return item;
}

const authorRoles: readonly AuthorRole[] = ["words", "music", "translation"];

function readCredits(value: unknown): SongCredits | undefined {
  const f = fieldsOf(value);
  if (!f) return undefined;
  const credits: SongCredits = {};
  const authors = Array.isArray(f.authors)
    ? f.authors.flatMap((a) => {
        const author = fieldsOf(a);
        if (!author || typeof author.name !== "string") return [];
        const role = oneOf(authorRoles, author.role);
        return [role ? { name: author.name, role } : { name: author.name }];
      })
    : [];
  if (authors.length) credits.authors = authors;
  const copyright = optionalText(f.copyright);
  if (copyright) credits.copyright = copyright;
  const ccli = optionalText(f.ccli);
  if (ccli) credits.ccli = ccli;
  const book = fieldsOf(f.songbook);
  if (book && typeof book.name === "string") {
    const entry = optionalText(book.entry);
    credits.songbook = entry ? { name: book.name, entry } : { name: book.name };
  }
  return Object.keys(credits).length ? credits : undefined;
}

export function readProgramme(value: unknown): Programme | undefined {
  const f = fieldsOf(value);
  if (!f || typeof f.id !== "string") return undefined;
  return {
    id: f.id,
    name: planName(text(f.name)) || "Programme",
    itemIds: Array.isArray(f.itemIds) ? f.itemIds.filter((id) => typeof id === "string") : [],
    updatedAt: time(f.updatedAt),
  };
}

const MEDIA_PATH = "/media/";
// Resolves relative paths only, to see where a stored path really points.
const PATH_BASE = "http://library.invalid";

/**
 * A background address is shown by outputs and the room: only the relay's own "/media/…" files
 * or a web address are kept; anything else ("javascript:", "data:", "/api/…") is not a medium.
 */
function isMediaUrl(url: string): boolean {
  try {
    if (url.startsWith("/")) {
      // "/media/../api/x" and "//host/x" point elsewhere once resolved.
      const { pathname, origin } = new URL(url, PATH_BASE);
      return (
        !url.startsWith("//") &&
        origin === PATH_BASE &&
        pathname.startsWith(MEDIA_PATH) &&
        pathname.length > MEDIA_PATH.length
      );
    }
    const { protocol, hostname } = new URL(url);
    return (protocol === "http:" || protocol === "https:") && hostname !== "";
  } catch {
    return false;
  }
}

export function readMedia(value: unknown): MediaRecord | undefined {
  const f = fieldsOf(value);
  if (!f || typeof f.id !== "string" || typeof f.url !== "string" || !isMediaUrl(f.url))
    return undefined;
  return {
    id: f.id,
    name: text(f.name),
    url: f.url,
    type: f.type === "video" ? "video" : "image",
    createdAt: time(f.createdAt),
  };
}

/** A chapter as a list of verse texts; anything else in a verse's place is a missing verse. */
function readChapter(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  // Most stored chapters are sound: keep them as they are rather than copy 31,000 verses.
  if (value.every((v) => typeof v === "string")) return value as string[];
  return value.map((v) => (typeof v === "string" ? v : ""));
}

/**
 * The books of a stored Bible: known book ids holding a list of chapters with at least one
 * verse text. Chapters keep their positions, so a bad chapter reads as an empty one.
 */
function readBibleBooks(value: Record<string, unknown>): BibleBooks {
  const books: BibleBooks = {};
  for (const [id, chapters] of Object.entries(value)) {
    if (!bookById(id) || !Array.isArray(chapters)) continue;
    const read = chapters.map(readChapter);
    if (read.some((verses) => verses.some((v) => v !== ""))) books[id] = read;
  }
  return books;
}

export function readBible(value: unknown): BibleVersion | undefined {
  const f = fieldsOf(value);
  const books = fieldsOf(f?.books);
  if (!f || typeof f.code !== "string" || !f.code || !books) return undefined;
  const bible: BibleVersion = {
    code: f.code,
    name: text(f.name, f.code),
    lang: text(f.lang, "fr"),
    source: text(f.source),
    books: readBibleBooks(books),
  };
  const license = optionalText(f.license);
  if (license !== undefined) bible.license = license;
  return bible;
}

/** The valid look fields of a stored "live.look" value; the others keep their defaults. */
export function readLook(value: unknown): Partial<LookSettings> {
  const f = fieldsOf(value);
  if (!f) return {};
  const look: Partial<LookSettings> = {};
  const background = readBackground(f.background);
  if (background) look.background = background;
  const transition = oneOf(transitions, f.transition);
  if (transition) look.transition = transition;
  if (typeof f.dualLook === "boolean") look.dualLook = f.dualLook;
  const brand = fieldsOf(f.brand);
  if (brand && typeof brand.name === "string" && typeof brand.tagline === "string")
    look.brand = { name: brand.name, tagline: brand.tagline } satisfies Brand;
  return look;
}

export function readBiblePrefs(value: unknown): BiblePrefs {
  const prefs = defaultBiblePrefs();
  const f = fieldsOf(value);
  if (!f) return prefs;
  if (typeof f.primary === "string" && f.primary) prefs.primary = f.primary;
  if (f.secondary === null || typeof f.secondary === "string")
    prefs.secondary = f.secondary || null;
  prefs.layout = oneOf(["split", "stacked"] as const, f.layout) ?? prefs.layout;
  return prefs;
}
