// Accent- and case-insensitive forms of text, shared by book names, search and highlighting.

const COMBINING_MARKS = /\p{M}/gu;
const APOSTROPHES = /['’]/g;
const NOT_LETTER_OR_DIGIT = /[^\p{L}\p{N}]+/u;
const MIN_QUERY_WORD_LENGTH = 2;
// French keyboards rarely offer œ and æ, so operators type "coeur" for "cœur"; some files print
// the ligature and others do not. Decomposition leaves both untouched, so they are spelled out.
const LIGATURES = /[œæ]/g;
const spelledOut: Readonly<Record<string, string>> = { œ: "oe", æ: "ae" };

/** Decomposes (NFD), deletes every combining mark, then lower-cases: "Ésaïe" gives "esaie". */
export function foldAccents(text: string): string {
  return text.normalize("NFD").replace(COMBINING_MARKS, "").toLowerCase();
}

/** The letters a search compares: accents folded, and "œ", "æ" written "oe", "ae". */
export function foldLetters(text: string): string {
  return foldAccents(text).replace(LIGATURES, (ligature) => spelledOut[ligature]);
}

/** The form a search compares: letters folded, with apostrophes turned into spaces. */
export function foldForSearch(text: string): string {
  return foldLetters(text).replace(APOSTROPHES, " ");
}

/** The words of a search query, folded; one-letter words are dropped ("a b" has none). */
export function queryWords(query: string): string[] {
  return foldForSearch(query)
    .split(NOT_LETTER_OR_DIGIT)
    .filter((word) => word.length >= MIN_QUERY_WORD_LENGTH);
}
