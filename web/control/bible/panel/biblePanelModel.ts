// What the Bible tab shows, as values: the versions in use, the passage, chapter steps, search
// hits over every installed version and the themes' first verses. The tab only draws these.

import type { DualLayout } from "../../../sync/liveState";
import { bibleBooks, bookById } from "../bibleBooks";
import type { BibleReference } from "../bibleReference";
import type { BibleVersion } from "../bibleVersion";
import { lookupPassage, type PassageLookup } from "../lookupPassage";
import { parseReference } from "../parseReference";
import type { PassageVerse } from "../passage";
import { extractPassage } from "../passage";
import { formatReference } from "../referenceText";
import { scriptureThemes } from "../scriptureThemes";
import { searchVerses } from "../searchVerses";

export const INITIAL_REFERENCE = "Jn 3:16-18";
/** Grouping budget of the "Versets groupés" toggle; off, every verse is its own slide. */
export const GROUPED_CHARS = 260;
export const SEARCH_HITS_PER_VERSION = 60;
export const MIN_QUERY_CHARS = 3;

export const NO_BIBLE_MESSAGE = "Aucune Bible installée : importez-en une dans Réglages.";
export const SHORT_QUERY_MESSAGE =
  "Tapez au moins 3 lettres. Les accents et majuscules sont ignorés.";
export const NO_HIT_MESSAGE = "Aucun verset ne contient tous ces mots.";
export const ABSENT_VERSE = "— (absent de cette version)";

/** The preferences the tab reads (the store's `biblePrefs`). */
export type PanelPrefs = { primary: string; secondary: string | null; layout: DualLayout };

/** The preferred primary when installed, else the first installed version. */
export function primaryVersion(
  bibles: readonly BibleVersion[],
  prefs: PanelPrefs,
): BibleVersion | undefined {
  return bibles.find((b) => b.code === prefs.primary) ?? bibles[0];
}

/** The preferred second version when installed and not the primary. */
export function secondaryVersion(
  bibles: readonly BibleVersion[],
  prefs: PanelPrefs,
): BibleVersion | undefined {
  const primary = primaryVersion(bibles, prefs);
  return bibles.find((b) => b.code === prefs.secondary && b.code !== primary?.code);
}

export function panelPassage(
  applied: string,
  bibles: readonly BibleVersion[],
  prefs: PanelPrefs,
  grouped: boolean,
): PassageLookup {
  const primary = primaryVersion(bibles, prefs);
  if (!primary) return { error: NO_BIBLE_MESSAGE };
  return lookupPassage(applied, bibles, primary.code, {
    secondaryCode: prefs.secondary ?? undefined,
    layout: prefs.layout,
    groupChars: grouped ? GROUPED_CHARS : 0,
  });
}

export function parseApplied(
  applied: string,
  bibles: readonly BibleVersion[],
): BibleReference | undefined {
  return parseReference(
    applied,
    bibles.map((b) => b.code),
  );
}

/** Whether the version holds at least one verse of the book. */
export function hasBook(version: BibleVersion | undefined, bookId: string): boolean {
  return version?.books[bookId]?.some((verses) => verses.some(Boolean)) ?? false;
}

/** "<French name> 1": what choosing a book in the selector applies. */
export function bookStart(bookId: string): string {
  return `${bookById(bookId)?.fr ?? bookId} 1`;
}

/**
 * The chapter before or after the applied one, clamped to the chapters the primary version has
 * for that book (at least 1); undefined while nothing applies (no reference, no version).
 */
export function chapterStep(
  applied: string,
  bibles: readonly BibleVersion[],
  prefs: PanelPrefs,
  delta: -1 | 1,
): string | undefined {
  const primary = primaryVersion(bibles, prefs);
  const ref = parseApplied(applied, bibles);
  if (!primary || !ref) return undefined;
  const last = Math.max(1, primary.books[ref.book.id]?.length ?? 0);
  const chapter = Math.min(last, Math.max(1, ref.chapter + delta));
  return `${ref.book.fr} ${chapter}`;
}

/** The book list of the selector: every book, those the primary lacks disabled. */
export function bookChoices(primary: BibleVersion | undefined) {
  return bibleBooks.map((book) => ({
    id: book.id,
    name: book.fr,
    disabled: !hasBook(primary, book.id),
  }));
}

export type SearchHit = PassageVerse & { code: string };
export type SearchResult = { message: string } | { hits: SearchHit[] };

/** At most 60 hits per installed version, in list order, each tagged with its version. */
export function searchAll(bibles: readonly BibleVersion[], query: string): SearchResult {
  if (query.trim().length < MIN_QUERY_CHARS) return { message: SHORT_QUERY_MESSAGE };
  const hits = bibles.flatMap((bible) =>
    searchVerses(bible, query, SEARCH_HITS_PER_VERSION).map((hit) => ({
      ...hit,
      code: bible.code,
    })),
  );
  return hits.length > 0 ? { hits } : { message: NO_HIT_MESSAGE };
}

/**
 * The first `count` hits of `searchAll`, found without searching further: what the first screen
 * of results shows while the whole list follows.
 */
export function searchFirst(
  bibles: readonly BibleVersion[],
  query: string,
  count: number,
): SearchResult {
  if (query.trim().length < MIN_QUERY_CHARS) return { message: SHORT_QUERY_MESSAGE };
  const hits: SearchHit[] = [];
  for (const bible of bibles) {
    if (hits.length >= count) break;
    const limit = Math.min(SEARCH_HITS_PER_VERSION, count - hits.length);
    for (const hit of searchVerses(bible, query, limit)) hits.push({ ...hit, code: bible.code });
  }
  return hits.length > 0 ? { hits } : { message: NO_HIT_MESSAGE };
}

/** "<French name> <chapter>:<verse>": what a hit applies, in the primary version. */
export function hitReference(hit: Pick<PassageVerse, "bookId" | "chapter" | "verse">): string {
  return `${bookById(hit.bookId)?.fr ?? hit.bookId} ${hit.chapter}:${hit.verse}`;
}

export type ThemeReference = { text: string; label: string; firstVerse: string };
export type ThemeCard = { theme: string; references: ThemeReference[] };

/** Every theme with, for each reference, its French form and its first verse in the primary. */
export function themeCards(
  primary: BibleVersion | undefined,
  bibles: readonly BibleVersion[],
): ThemeCard[] {
  return scriptureThemes.map(({ theme, references }) => ({
    theme,
    references: references.map((text) => {
      const ref = parseApplied(text, bibles);
      const first = ref && primary ? extractPassage(primary, ref)[0] : undefined;
      return {
        text,
        label: ref ? formatReference(ref, "fr") : text,
        firstVerse: first?.text ?? ABSENT_VERSE,
      };
    }),
  }));
}

/** What the tab knows of the air: the store's live item, index and program. */
export type LiveView = {
  liveItemId: string | null;
  index: number;
  program: { label: string } | null;
  /** Title of the transient scripture item, when one exists. */
  liveTitle: string | undefined;
};

/**
 * Whether slide `index` of this passage is the one on air: the transient item is live at that
 * index with something on air, and it is this passage (the tab may show another one since).
 */
export function isLiveSlide(
  live: LiveView,
  transientId: string,
  passage: { title: string; slides: readonly { label: string }[] },
  index: number,
): boolean {
  return (
    live.liveItemId === transientId &&
    live.index === index &&
    live.program !== null &&
    live.liveTitle === passage.title &&
    live.program.label === passage.slides[index]?.label
  );
}
