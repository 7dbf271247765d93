// A song's credits as the one short line the screens and the exports print: who wrote it, its
// copyright, its CCLI number and songbook, then the church's licence, which the room sets once.

import { cutText } from "../../sync/cutText";
import { fieldsOf, oneOf, text } from "../../sync/fieldReaders";
import type { Item, SongAuthor, SongCredits } from "./records";

/** On which slides of a song the line shows: its first, its last, every one, or none. */
export const creditPlacements = ["first", "last", "every", "none"] as const;
export type CreditPlacement = (typeof creditPlacements)[number];

export type CreditPrefs = {
  placement: CreditPlacement;
  /** The church's CCLI licence number, as the church writes it; empty for none. */
  licence: string;
};

export const CREDIT_PREFS_SETTING = "credits.prefs";
/** Longest line put on a slide; a copyright notice can run on for a paragraph. */
export const CREDIT_LINE_MAX_CHARS = 220;
export const LICENCE_MAX_CHARS = 40;

export function defaultCreditPrefs(): CreditPrefs {
  return { placement: "first", licence: "" };
}

/** Stored preferences, repaired: an unknown placement is the default one. */
export function readCreditPrefs(value: unknown): CreditPrefs {
  const f = fieldsOf(value) ?? {};
  return {
    placement: oneOf(creditPlacements, f.placement) ?? defaultCreditPrefs().placement,
    licence: cutText(text(f.licence).trim(), LICENCE_MAX_CHARS),
  };
}

const roleWords: Readonly<Record<NonNullable<SongAuthor["role"]>, string>> = {
  words: "Paroles",
  music: "Musique",
  translation: "Traduction",
};

/** "Paroles et musique : A" when one person wrote both, else one part per role. */
function authorsText(authors: readonly SongAuthor[]): string[] {
  const names = (role: SongAuthor["role"]) =>
    authors.filter((a) => a.role === role).map((a) => a.name);
  const parts: string[] = [];
  const plain = names(undefined);
  const words = names("words");
  const music = names("music");
  if (words.length && words.join() === music.join())
    parts.push(`Paroles et musique : ${words.join(", ")}`);
  else {
    if (words.length) parts.push(`${roleWords.words} : ${words.join(", ")}`);
    if (music.length) parts.push(`${roleWords.music} : ${music.join(", ")}`);
  }
  const translation = names("translation");
  if (translation.length) parts.push(`${roleWords.translation} : ${translation.join(", ")}`);
  if (plain.length) parts.unshift(plain.join(", "));
  return parts;
}

/** The credit line, or undefined when there is nothing to credit. */
export function creditLine(credits: SongCredits | undefined, licence = ""): string | undefined {
  const parts = authorsText(credits?.authors ?? []);
  const copyright = credits?.copyright?.replace(/\s+/g, " ").trim();
  if (copyright) parts.push(/^(©|\(c\)|copyright)/i.test(copyright) ? copyright : `© ${copyright}`);
  if (credits?.ccli) parts.push(`CCLI ${credits.ccli}`);
  const book = credits?.songbook;
  if (book) parts.push(book.entry ? `${book.name} n° ${book.entry}` : book.name);
  if (!parts.length) return undefined;
  if (licence) parts.push(`Licence CCLI n° ${licence}`);
  return cutText(parts.join(" · "), CREDIT_LINE_MAX_CHARS);
}

/** Whether slide `index` of `count` carries the line. */
export function creditOnSlide(placement: CreditPlacement, index: number, count: number): boolean {
  switch (placement) {
    case "first":
      return index === 0;
    case "last":
      return index === count - 1;
    case "every":
      return true;
    default:
      return false;
  }
}

/** An item's credit line as an export prints it under the title. */
export type CreditOf = (item: Pick<Item, "kind" | "credits">) => string | undefined;
export const noCredits: CreditOf = () => undefined;

/** Exports print songs' credits unless the room turned them off. */
export function exportCredits(prefs: CreditPrefs): CreditOf {
  if (prefs.placement === "none") return noCredits;
  return (item) => (item.kind === "song" ? creditLine(item.credits, prefs.licence) : undefined);
}
