// One file's text into a Bible: the format recognised from its name and first characters, the
// reader run, and the code taken from the file name when nothing else gave one.

import { countVerses } from "../bibleVersion";
import { BibleImportError, NO_VERSE_MESSAGE, UNKNOWN_FORMAT_MESSAGE } from "./bibleImportError";
import type { BibleOverrides, BibleRead } from "./bibleRecord";
import { readBibleJson } from "./readBibleJson";
import { readOsis } from "./readOsis";
import { readPlainXml } from "./readPlainXml";
import { readUsfm } from "./readUsfm";
import { readZefania } from "./readZefania";

/** Only this many characters at the start of a file decide its format. */
export const DETECTION_HEAD_CHARS = 4000;
const MAX_DERIVED_CODE_LENGTH = 8;
const DEFAULT_CODE = "BIBLE";
const BYTE_ORDER_MARK = "\uFEFF";

const USFM_NAME = /\.(?:usfm|sfm)$/i;
const USFM_ID_LINE = /^[^\S\r\n]*\\id[^\S\r\n]+[A-Z0-9]{3}/m;
const JSON_START = /^\s*[[{]/;
const ZEFANIA_ROOT = /<xmlbible/i;
const OSIS_ROOT = /<osis[\s>]/i;
const PLAIN_XML_ROOT = /<bible[\s>]/i;

/**
 * The record and its format, or the failure: a `BibleImportError`, the `SyntaxError` of a JSON
 * text that does not parse, or any other error met while reading.
 */
export type BibleImportResult = BibleRead | { error: Error };

function readByFormat(fileName: string, text: string, overrides: BibleOverrides): BibleRead {
  const head = text.slice(0, DETECTION_HEAD_CHARS);
  if (USFM_NAME.test(fileName) || USFM_ID_LINE.test(head))
    return { bible: readUsfm([text], overrides), format: "usfm" };
  if (JSON_START.test(head)) return readBibleJson(JSON.parse(text), overrides);
  if (ZEFANIA_ROOT.test(head)) return { bible: readZefania(text, overrides), format: "zefania" };
  if (OSIS_ROOT.test(head)) return { bible: readOsis(text, overrides), format: "osis" };
  if (PLAIN_XML_ROOT.test(head)) return { bible: readPlainXml(text, overrides), format: "xml" };
  throw new BibleImportError(UNKNOWN_FORMAT_MESSAGE);
}

/** "fr-lsg.xml" gives "FRLSG": the name without its last extension, letters and digits only. */
export function codeFromFileName(fileName: string): string {
  const stem = fileName.replace(/\.[^.]*$/, "");
  const code = stem.replace(/[^A-Za-z0-9]/g, "").slice(0, MAX_DERIVED_CODE_LENGTH);
  return (code || DEFAULT_CODE).toUpperCase();
}

export function importBibleFile(
  fileName: string,
  text: string,
  overrides: BibleOverrides = {},
): BibleImportResult {
  try {
    const body = text.startsWith(BYTE_ORDER_MARK) ? text.slice(1) : text;
    const read = readByFormat(fileName, body, overrides);
    if (countVerses(read.bible) === 0) throw new BibleImportError(NO_VERSE_MESSAGE);
    if (read.bible.code === "") read.bible.code = codeFromFileName(fileName);
    return read;
  } catch (error) {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }
}
