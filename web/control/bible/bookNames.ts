// From what an operator types ("1 Co", "II Corinthiens", "Ésaïe") to a book of the table.

import { bibleBooks, bookById, type BibleBook } from "./bibleBooks";
import { foldAccents } from "./foldText";

const THIRD = /^(?:troisieme|third|3eme|iii|3e)\s*/;
const SECOND = /^(?:deuxieme|second|2eme|ii|2e)\s*/;
// A lone "i" only counts as "1" before white space, so "isaie" stays one word.
const FIRST = /^(?:premiere|premier|first|1ere|1er|1re|i)\s+/;
const MIN_PREFIX_LENGTH = 3;

/** The key under which names and abbreviations are compared: "1ère Jean" gives "1 jean". */
export function normaliseBookName(text: string): string {
  let key = foldAccents(text).replace(/\./g, " ");
  // Alternatives are listed longest first, so "2eme corinthiens" loses "2eme", not just "2e".
  if (THIRD.test(key)) key = key.replace(THIRD, "3 ");
  else if (SECOND.test(key)) key = key.replace(SECOND, "2 ");
  key = key.replace(FIRST, "1 ");
  return key.replace(/\s+/g, " ").trim();
}

const withoutSpaces = (key: string): string => key.replace(/ /g, "");

function buildAliasMap(): Map<string, string> {
  const map = new Map<string, string>();
  const enter = (name: string, id: string): void => {
    const key = normaliseBookName(name);
    for (const k of [key, withoutSpaces(key)]) if (!map.has(k)) map.set(k, id);
  };
  // Names first, abbreviations second: the first writer of a key wins.
  for (const book of bibleBooks)
    for (const name of [book.fr, book.en, book.id]) enter(name, book.id);
  for (const book of bibleBooks) for (const alias of book.aliases) enter(alias, book.id);
  return map;
}

const aliasMap = buildAliasMap();
const foldedNames = bibleBooks.map((book) => ({
  book,
  fr: normaliseBookName(book.fr),
  en: normaliseBookName(book.en),
}));

export function resolveBook(name: string): BibleBook | undefined {
  const key = normaliseBookName(name);
  const id = aliasMap.get(key) ?? aliasMap.get(withoutSpaces(key));
  if (id !== undefined) return bookById(id);
  if (key.length < MIN_PREFIX_LENGTH) return undefined;
  // A unique prefix of a full name: "genes" is Genesis, "jo" is nobody in particular.
  const matches = foldedNames.filter(({ fr, en }) => fr.startsWith(key) || en.startsWith(key));
  return matches.length === 1 ? matches[0].book : undefined;
}

/** The French name for a language code starting with "fr", else the English one. */
export function bookDisplayName(id: string, lang: string): string {
  const book = bookById(id);
  if (!book) return id;
  return lang.startsWith("fr") ? book.fr : book.en;
}
