// Files into a Bible: the format recognised from each name and first characters, the reader run,
// the code taken from the file names when nothing else gave one, and what was left out.
//
// One file is the usual case. A USFM Bible ships as one file per book, so several USFM files
// chosen together are read into one version; files of other formats go one at a time.

import { countVerses } from "../bibleVersion";
import {
  BibleImportError,
  MIXED_FILES_MESSAGE,
  NO_VERSE_MESSAGE,
  UNKNOWN_FORMAT_MESSAGE,
  unsupportedBookMessage,
} from "./bibleImportError";
import {
  codeFromName,
  MAX_DERIVED_CODE_LENGTH,
  NOT_CODE_CHARACTER,
  type BibleOverrides,
  type BibleRead,
} from "./bibleRecord";
import { skippedBooksWarning, skippedFilesWarning, unclosedNotesWarning } from "./importWarnings";
import { readBibleJson } from "./readBibleJson";
import { readOsis } from "./readOsis";
import { readPlainXml } from "./readPlainXml";
import { readUsfm } from "./readUsfm";
import { readZefania } from "./readZefania";
import type { ReadProgress } from "./scanXml";

/** Only this many characters at the start of a file decide its format. */
export const DETECTION_HEAD_CHARS = 4000;
const DEFAULT_CODE = "BIBLE";
const BYTE_ORDER_MARK = "\uFEFF";

const USFM_NAME = /\.(?:usfm|sfm)$/i;
const USFM_ID_LINE = /^[^\S\r\n]*\\id[^\S\r\n]+[A-Z0-9]{3}/m;
const JSON_START = /^\s*[[{]/;
const ZEFANIA_ROOT = /<xmlbible/i;
const OSIS_ROOT = /<osis[\s>]/i;
const PLAIN_XML_ROOT = /<bible[\s>]/i;
const EXTENSION = /\.[^.]*$/;
export type BibleFile = { name: string; text: string };

/** A Bible read whole, with what the reader left out in the operator's words (often none). */
export type BibleImported = BibleRead & { warnings: string[] };

/**
 * The record and its format, or the failure: a `BibleImportError`, the `SyntaxError` of a JSON
 * text that does not parse, or any other error met while reading.
 */
export type BibleImportResult = BibleImported | { error: Error };

const withoutByteOrderMark = (text: string): string =>
  text.startsWith(BYTE_ORDER_MARK) ? text.slice(1) : text;

function isUsfm(file: BibleFile): boolean {
  return USFM_NAME.test(file.name) || USFM_ID_LINE.test(file.text.slice(0, DETECTION_HEAD_CHARS));
}

function readUsfmFiles(
  files: readonly BibleFile[],
  overrides: BibleOverrides,
  onProgress?: ReadProgress,
): BibleImported {
  const { bible, texts } = readUsfm(
    files.map((f) => f.text),
    overrides,
    onProgress,
  );
  const unsupported = texts.flatMap((t) => t.unsupportedBooks);
  if (countVerses(bible) === 0 && unsupported.length > 0)
    throw new BibleImportError(unsupportedBookMessage(unsupported));
  const warnings: string[] = [];
  const notes = texts.reduce((sum, t) => sum + t.unclosedNotes, 0);
  if (notes > 0) warnings.push(unclosedNotesWarning(notes));
  const skipped = texts.filter((t) => t.verses === 0 && t.unsupportedBooks.length > 0);
  if (files.length > 1 && skipped.length > 0) warnings.push(skippedFilesWarning(skipped.length));
  const mixed = texts.filter((t) => t.verses > 0 && t.unsupportedBooks.length > 0);
  const inside = mixed.flatMap((t) => t.unsupportedBooks);
  if (files.length === 1 && inside.length > 0) warnings.push(skippedBooksWarning(inside));
  return { bible, format: "usfm", warnings };
}

function readOneFile(
  file: BibleFile,
  overrides: BibleOverrides,
  onProgress?: ReadProgress,
): BibleImported {
  const { text } = file;
  if (isUsfm(file)) return readUsfmFiles([file], overrides, onProgress);
  const head = text.slice(0, DETECTION_HEAD_CHARS);
  const read = (): BibleRead => {
    if (JSON_START.test(head)) return readBibleJson(JSON.parse(text), overrides);
    if (ZEFANIA_ROOT.test(head))
      return { bible: readZefania(text, overrides, onProgress), format: "zefania" };
    if (OSIS_ROOT.test(head))
      return { bible: readOsis(text, overrides, onProgress), format: "osis" };
    if (PLAIN_XML_ROOT.test(head))
      return { bible: readPlainXml(text, overrides, onProgress), format: "xml" };
    throw new BibleImportError(UNKNOWN_FORMAT_MESSAGE);
  };
  return { ...read(), warnings: [] };
}

function codeFromText(text: string): string {
  const code = text.replace(NOT_CODE_CHARACTER, "").slice(0, MAX_DERIVED_CODE_LENGTH);
  return (code || DEFAULT_CODE).toUpperCase();
}

/** "fr-lsg.xml" gives "FRLSG": the name without its last extension, letters and digits only. */
export function codeFromFileName(fileName: string): string {
  return codeFromText(fileName.replace(EXTENSION, ""));
}

function sharedAffix(stems: readonly string[], fromEnd: boolean): string {
  const at = (s: string, i: number): string | undefined => (fromEnd ? s[s.length - 1 - i] : s[i]);
  let length = 0;
  while (stems.every((s) => length < s.length && at(s, length) === at(stems[0], length)))
    length += 1;
  const first = stems[0];
  return fromEnd ? first.slice(first.length - length) : first.slice(0, length);
}

/**
 * The code of several files read as one version: from the part of their names they all share
 * ("02-GENeng-web.usfm" and "03-EXOeng-web.usfm" give "ENGWEB"), else "BIBLE".
 */
export function codeFromFileNames(fileNames: readonly string[]): string {
  if (fileNames.length === 1) return codeFromFileName(fileNames[0]);
  const stems = fileNames.map((name) => name.replace(EXTENSION, ""));
  const clean = (s: string): string => s.replace(NOT_CODE_CHARACTER, "");
  const [prefix, suffix] = [sharedAffix(stems, false), sharedAffix(stems, true)].map(clean);
  return codeFromText(suffix.length >= prefix.length ? suffix : prefix);
}

/** The share of the files read so far, from 0 to 1. */
export type ImportProgress = (fraction: number) => void;

/** Several files only when all are USFM; they then go into one version. */
export function importBibleFiles(
  files: readonly BibleFile[],
  overrides: BibleOverrides = {},
  onProgress?: ImportProgress,
): BibleImportResult {
  try {
    const bare = files.map((f) => ({ name: f.name, text: withoutByteOrderMark(f.text) }));
    if (bare.length === 0) throw new BibleImportError(NO_VERSE_MESSAGE);
    if (bare.length > 1 && !bare.every(isUsfm)) throw new BibleImportError(MIXED_FILES_MESSAGE);
    const total = bare.reduce((sum, f) => sum + f.text.length, 0);
    const progress = onProgress && ((chars: number) => onProgress(total ? chars / total : 1));
    const read =
      bare.length === 1
        ? readOneFile(bare[0], overrides, progress)
        : readUsfmFiles(bare, overrides, progress);
    if (countVerses(read.bible) === 0) throw new BibleImportError(NO_VERSE_MESSAGE);
    // No code typed and none in the file: from the version's name, else from the file names.
    if (read.bible.code === "")
      read.bible.code = codeFromName(read.bible.name) || codeFromFileNames(bare.map((f) => f.name));
    return read;
  } catch (error) {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }
}

export function importBibleFile(
  fileName: string,
  text: string,
  overrides: BibleOverrides = {},
): BibleImportResult {
  return importBibleFiles([{ name: fileName, text }], overrides);
}
