// Whether a verse holds every search word once both are folded, without folding most verses.
//
// Folding each verse (NFD, drop marks, lower-case) on every keystroke costs far more than the
// scan itself. For a "plain" character, folding it alone gives exactly one code unit, and a text
// made only of plain characters folds character by character (no marks to drop or reorder, no
// context-dependent lower case such as the final sigma). So on such a text a word occurs in the
// folded form exactly where a regular expression of "any character folding to this letter"
// classes matches the raw text. Texts holding any other character are folded in full.
//
// The ligatures œ and æ fold to two letters. They are common in French verses, so instead of
// folding those verses in full, a word's pattern lets "oe" (or "ae") be the ligature, a word
// starting with "e" start at a ligature's second letter, and one ending with "o" or "a" end at
// a ligature's first letter.

import { foldForSearch } from "./foldText";

// Code units folded one by one to find the plain ones: Latin, Greek and Cyrillic letters, and
// general punctuation (curly quotes, dashes, narrow spaces). Everything else takes the full fold.
const CHECKED_RANGES: readonly (readonly [number, number])[] = [
  [0x0000, 0x0482],
  [0x2000, 0x206f],
];

// Two-letter folds handled by the patterns; they do not overlap ("e" starts neither).
const LIGATURE_FOLDS = ["oe", "ae"];

type PlainFolds = {
  /** Matches a text holding at least one character that is not plain. */
  notPlain: RegExp;
  /** For each folded code unit, the plain code units that fold to it. */
  sources: Map<number, number[]>;
  /** For each ligature's two folded letters, the code units that fold to them. */
  ligatures: Map<string, number[]>;
};

const NEVER = /(?!)/;

function hex(unit: number): string {
  return `\\u${unit.toString(16).padStart(4, "0")}`;
}

/** A character class text for sorted code units, consecutive ones written as ranges. */
function characterClass(units: readonly number[]): string {
  let body = "";
  for (let i = 0; i < units.length;) {
    let j = i;
    while (j + 1 < units.length && units[j + 1] === units[j] + 1) j++;
    body += j > i ? `${hex(units[i])}-${hex(units[j])}` : hex(units[i]);
    i = j + 1;
  }
  return `[${body}]`;
}

function buildPlainFolds(): PlainFolds {
  const sources = new Map<number, number[]>();
  const ligatures = new Map<string, number[]>();
  const notPlain: number[] = [];
  for (const [from, to] of CHECKED_RANGES) {
    for (let unit = from; unit <= to; unit++) {
      const folded = foldForSearch(String.fromCharCode(unit));
      if (LIGATURE_FOLDS.includes(folded)) {
        ligatures.set(folded, [...(ligatures.get(folded) ?? []), unit]);
        continue;
      }
      // A capital sigma lower-cases by context (final form), so it cannot fold alone.
      if (folded.length !== 1 || unit === 0x03a3) {
        notPlain.push(unit);
        continue;
      }
      const key = folded.charCodeAt(0);
      const list = sources.get(key);
      if (list) list.push(unit);
      else sources.set(key, [unit]);
    }
  }
  // Units between and after the checked ranges are all treated as not plain.
  const unchecked = CHECKED_RANGES.map(([, to], i) => {
    const end = i + 1 < CHECKED_RANGES.length ? CHECKED_RANGES[i + 1][0] - 1 : 0xffff;
    return `${hex(to + 1)}-${hex(end)}`;
  }).join("");
  return {
    notPlain: new RegExp(`${characterClass(notPlain).slice(0, -1)}${unchecked}]`),
    sources,
    ligatures,
  };
}

const { notPlain, sources, ligatures } = buildPlainFolds();

/** The ligatures whose folded letters start (or end) with this letter. */
function ligaturesAround(letter: string, end: 0 | 1): number[] {
  return LIGATURE_FOLDS.filter((pair) => pair[end] === letter).flatMap(
    (pair) => ligatures.get(pair) ?? [],
  );
}

function wordPattern(word: string): RegExp {
  const tokens: string[] = [];
  for (let i = 0; i < word.length; i++) {
    const units = sources.get(word.charCodeAt(i));
    // A letter that no plain character folds to can only occur in texts folded in full.
    if (!units) return NEVER;
    let token = characterClass(units);
    const pair = word.slice(i, i + 2);
    const next = sources.get(word.charCodeAt(i + 1));
    const ligature = ligatures.get(pair);
    if (pair.length === 2 && ligature && next) {
      token = `(?:${token}${characterClass(next)}|${characterClass(ligature)})`;
      i += 1;
    } else {
      // At the edges of the word, half a ligature may be what the text holds.
      const halves = [
        ...(i === 0 ? ligaturesAround(word[i], 1) : []),
        ...(i === word.length - 1 ? ligaturesAround(word[i], 0) : []),
      ];
      if (halves.length > 0) token = `(?:${token}|${characterClass(halves.sort((a, b) => a - b))})`;
    }
    tokens.push(token);
  }
  return new RegExp(tokens.join(""));
}

/** A test for "every word occurs in the folded text"; words must already be folded. */
export function makeVerseMatcher(words: readonly string[]): (text: string) => boolean {
  // Longer words first: they fail sooner on most verses.
  const ordered = [...words].sort((a, b) => b.length - a.length);
  const patterns = ordered.map(wordPattern);
  return (text) => {
    if (notPlain.test(text)) {
      const folded = foldForSearch(text);
      return ordered.every((word) => folded.includes(word));
    }
    return patterns.every((pattern) => pattern.test(text));
  };
}
