// The JSON shapes: the native record, a list of verse rows, and a list of books with chapters.

import { BOOK_COUNT, bibleBooks, bookByOrder, type BibleBook } from "../bibleBooks";
import { addVerse, type BibleVersion } from "../bibleVersion";
import { resolveBook } from "../bookNames";
import { BibleImportError, UNKNOWN_JSON_MESSAGE } from "./bibleImportError";
import { newBibleRecord, type BibleOverrides, type BibleRead } from "./bibleRecord";

type JsonObject = Record<string, unknown>;

const isObject = (value: unknown): value is JsonObject =>
  typeof value === "object" && value !== null && !Array.isArray(value);

const nonEmptyText = (value: unknown): string | undefined =>
  typeof value === "string" && value !== "" ? value : undefined;

/** The value of the first of `keys` that the row holds. */
function firstPresent(row: JsonObject, keys: readonly string[]): unknown {
  for (const key of keys) if (row[key] !== undefined && row[key] !== null) return row[key];
  return undefined;
}

/** Reads a parsed JSON value, or fails with "Structure JSON non reconnue.". */
export function readBibleJson(value: unknown, overrides: BibleOverrides = {}): BibleRead {
  if (isObject(value) && isObject(value.books) && typeof value.code === "string") {
    return {
      bible: readNative(value, value.books, value.code, overrides),
      format: "tavelune-json",
    };
  }
  const file = isObject(value)
    ? {
        name: nonEmptyText(value.name) ?? nonEmptyText(value.translation),
        code: nonEmptyText(value.abbreviation) ?? nonEmptyText(value.version),
      }
    : {};
  const rows = Array.isArray(value) ? value : isObject(value) ? value.verses : undefined;
  if (Array.isArray(rows) && isObject(rows[0]) && ("verse" in rows[0] || "v" in rows[0])) {
    return { bible: readVerseRows(rows, newBibleRecord(overrides, "json", file)), format: "json" };
  }
  const books = Array.isArray(value) ? value : isObject(value) ? value.books : undefined;
  if (Array.isArray(books)) {
    return { bible: readBookList(books, newBibleRecord(overrides, "json", file)), format: "json" };
  }
  throw new BibleImportError(UNKNOWN_JSON_MESSAGE);
}

/** The stored record's own shape, so that a version written out as JSON reads back. */
function readNative(
  value: JsonObject,
  books: JsonObject,
  code: string,
  overrides: BibleOverrides,
): BibleVersion {
  const bible = newBibleRecord(overrides, "tavelune-json", {
    code,
    name: nonEmptyText(value.name),
    lang: nonEmptyText(value.lang),
    license: nonEmptyText(value.license),
  });
  for (const [key, chapters] of Object.entries(books)) {
    const book = resolveBook(key);
    if (!book || !Array.isArray(chapters)) continue;
    chapters.forEach((verses, c) => {
      if (Array.isArray(verses)) addVerseList(bible, book, c + 1, verses);
    });
  }
  return bible;
}

/** A chapter given as a list of texts, verse n at index n - 1. */
function addVerseList(
  bible: BibleVersion,
  book: BibleBook,
  chapter: number,
  verses: readonly unknown[],
): void {
  verses.forEach((value, v) => {
    const text = nonEmptyText(value);
    if (text !== undefined) addVerse(bible.books, book.id, chapter, v + 1, text);
  });
}

/** A book given as a number is its position in the table; anything else is a name. */
function rowBook(value: unknown): BibleBook | undefined {
  if (typeof value === "number") return bookByOrder(value);
  return value === undefined ? undefined : resolveBook(String(value));
}

function readVerseRows(rows: readonly unknown[], bible: BibleVersion): BibleVersion {
  for (const row of rows) {
    if (!isObject(row)) continue;
    const book = rowBook(firstPresent(row, ["book", "book_name", "b", "book_id"]));
    const text = nonEmptyText(firstPresent(row, ["text", "t"]));
    if (!book || text === undefined) continue;
    const chapter = Number(firstPresent(row, ["chapter", "c"]));
    const verse = Number(firstPresent(row, ["verse", "v"]));
    addVerse(bible.books, book.id, chapter, verse, text);
  }
  return bible;
}

/**
 * Books are matched by name, and in a list of exactly 66 books an entry whose name names no book
 * takes the book at its position. When two names of such a list give the same book, the whole
 * list is read by position: some lists use abbreviations of their own ("jud" for Judges, "jn"
 * for Jonah) that name other books here, and reading them by name would merge two books.
 */
function readBookList(entries: readonly unknown[], bible: BibleVersion): BibleVersion {
  const named = entries.map((entry) => {
    if (!isObject(entry)) return undefined;
    const name = firstPresent(entry, ["abbrev", "name", "book"]);
    return typeof name === "string" ? resolveBook(name) : undefined;
  });
  const complete = entries.length === BOOK_COUNT;
  const resolved = named.filter((book) => book !== undefined);
  const byPosition = complete && new Set(resolved).size < resolved.length;
  entries.forEach((entry, p) => {
    const book = byPosition ? bibleBooks[p] : (named[p] ?? (complete ? bibleBooks[p] : undefined));
    if (!book || !isObject(entry) || !Array.isArray(entry.chapters)) return;
    entry.chapters.forEach((chapter, q) => readBookListChapter(bible, book, chapter, q));
  });
  return bible;
}

function readBookListChapter(
  bible: BibleVersion,
  book: BibleBook,
  chapter: unknown,
  q: number,
): void {
  if (Array.isArray(chapter)) {
    addVerseList(bible, book, q + 1, chapter);
    return;
  }
  if (!isObject(chapter) || !Array.isArray(chapter.verses)) return;
  const number = typeof chapter.chapter === "number" ? chapter.chapter : q + 1;
  chapter.verses.forEach((verse: unknown, i: number) => {
    if (typeof verse === "string") addVerse(bible.books, book.id, number, i + 1, verse);
    else if (isObject(verse)) {
      const text = nonEmptyText(verse.text);
      const n = typeof verse.verse === "number" ? verse.verse : i + 1;
      if (text !== undefined) addVerse(bible.books, book.id, number, n, text);
    }
  });
}
