// The record a reader starts from, and the values an operator's overrides take precedence over.

import type { BibleVersion } from "../bibleVersion";

export const MAX_CODE_LENGTH = 12;
const DEFAULT_NAME = "Bible importée";
const DEFAULT_LANG = "fr";

export type BibleFormat = "tavelune-json" | "json" | "zefania" | "osis" | "xml" | "usfm";

export const sourceLabels: Readonly<Record<BibleFormat, string>> = {
  "tavelune-json": "Import JSON",
  json: "Import JSON",
  zefania: "Import Zefania XML",
  osis: "Import OSIS XML",
  xml: "Import XML",
  usfm: "Import USFM",
};

/** What the operator typed; each value given wins over what the file says. */
export type BibleOverrides = { code?: string; name?: string; lang?: string; license?: string };

/** What a file says about itself. */
export type FileValues = BibleOverrides;

/** A version is read into a record together with the format name it was read as. */
export type BibleRead = { bible: BibleVersion; format: BibleFormat };

const given = (value: string | undefined): string | undefined => (value ? value : undefined);

export function codeFrom(value: string): string {
  return value.toUpperCase().slice(0, MAX_CODE_LENGTH);
}

/** A code the operator can type and read in a list: letters and digits, at most 8. */
export const MAX_DERIVED_CODE_LENGTH = 8;
export const NOT_CODE_CHARACTER = /[^A-Za-z0-9]/g;

/** A file's own abbreviation ("KJV", "BO1877") as a code; empty when it is not one. */
export function codeFromAbbreviation(text: string): string {
  const code = text.trim().replace(NOT_CODE_CHARACTER, "");
  return code.length <= MAX_DERIVED_CODE_LENGTH ? code.toUpperCase() : "";
}

/**
 * A code from a version's name: the initials of its words, a year kept whole ("King James
 * Version" gives "KJV", "Ostervald 1877" gives "O1877"). Empty when fewer than two characters.
 */
export function codeFromName(name: string): string {
  if (name === DEFAULT_NAME) return "";
  const words = name
    .normalize("NFD")
    .replace(/\p{M}/gu, "")
    .split(/[^A-Za-z0-9]+/)
    .filter(Boolean);
  const code = words.map((w) => (/^\d+$/.test(w) ? w : w[0])).join("");
  return code.length >= 2 ? code.slice(0, MAX_DERIVED_CODE_LENGTH).toUpperCase() : "";
}

/** An empty record for a reader's format, its fields chosen from the overrides, then the file. */
export function newBibleRecord(
  overrides: BibleOverrides,
  format: BibleFormat,
  file: FileValues = {},
): BibleVersion {
  const code = given(overrides.code) ?? given(file.code) ?? "";
  const record: BibleVersion = {
    code: codeFrom(code),
    name:
      given(overrides.name) ??
      given(file.name) ??
      given(overrides.code) ??
      given(file.code) ??
      DEFAULT_NAME,
    lang: given(overrides.lang) ?? given(file.lang) ?? DEFAULT_LANG,
    source: sourceLabels[format],
    books: {},
  };
  const license = given(overrides.license) ?? given(file.license);
  if (license !== undefined) record.license = license;
  return record;
}
