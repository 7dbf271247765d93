// The command menu's fuzzy score, computed faster: the same recursion, the same constants and the
// same order of floating-point operations as the menu's own scorer (so the same number for every
// input), with the per-candidate string slices and pattern tests replaced by tables built once
// per value and candidates that cannot beat the best so far left unexplored. With the lyrics of
// thousands of songs the menu's scorer takes seconds per keystroke.

const SCORE_CONTINUE_MATCH = 1;
const SCORE_SPACE_WORD_JUMP = 0.9;
const SCORE_NON_SPACE_WORD_JUMP = 0.8;
const SCORE_CHARACTER_JUMP = 0.17;
const SCORE_TRANSPOSITION = 0.1;
const PENALTY_SKIPPED = 0.999;
const PENALTY_CASE_MISMATCH = 0.9999;
const PENALTY_NOT_COMPLETE = 0.99;
const IS_GAP = /[\\/_+.#"@[({&]/;
const IS_SPACE = /[\s-]/;
const SPACES = /[\s-]/g;
/** The two classes above for every ASCII code, so building a value's tables rarely runs a regex. */
const ASCII_GAP = Uint8Array.from({ length: 128 }, (_, c) =>
  IS_GAP.test(String.fromCharCode(c)) ? 1 : 0,
);
const ASCII_SPACE = Uint8Array.from({ length: 128 }, (_, c) =>
  IS_SPACE.test(String.fromCharCode(c)) ? 1 : 0,
);

/** What depends on the value alone, kept from one keystroke to the next. */
type ValueTables = {
  value: string;
  lowValue: string;
  /** Whether the character of `value` at i is a gap or a space character. */
  gap: Uint8Array;
  space: Uint8Array;
  /** How many gap or space characters `value` holds before index i. */
  gapsBefore: Uint32Array;
  spacesBefore: Uint32Array;
};

type Tables = ValueTables & {
  abbreviation: string;
  lowAbbreviation: string;
  /** Best score from (value index, abbreviation index); -1 while unknown. */
  memo: Float64Array;
};

/**
 * Values whose tables are kept; past it the cache starts afresh (a library edited at length).
 * Twice the largest library a room is expected to hold, so that one of 10,000 songs with the
 * palette's other entries does not empty it on every keystroke.
 */
const CACHED_VALUES_MAX = 20_000;
const valueTables = new Map<string, ValueTables>();

function isGapAt(value: string, i: number): boolean {
  const code = value.charCodeAt(i);
  return code < 128 ? ASCII_GAP[code] === 1 : IS_GAP.test(value.charAt(i));
}

function isSpaceAt(value: string, i: number): boolean {
  const code = value.charCodeAt(i);
  return code < 128 ? ASCII_SPACE[code] === 1 : IS_SPACE.test(value.charAt(i));
}

function tablesOfValue(value: string): ValueTables {
  let known = valueTables.get(value);
  if (known) return known;
  const n = value.length;
  const gap = new Uint8Array(n);
  const space = new Uint8Array(n);
  const gapsBefore = new Uint32Array(n + 1);
  const spacesBefore = new Uint32Array(n + 1);
  for (let i = 0; i < n; i++) {
    gap[i] = isGapAt(value, i) ? 1 : 0;
    space[i] = isSpaceAt(value, i) ? 1 : 0;
    gapsBefore[i + 1] = gapsBefore[i] + gap[i];
    spacesBefore[i + 1] = spacesBefore[i] + space[i];
  }
  known = { value, lowValue: lowValueOf(value), gap, space, gapsBefore, spacesBefore };
  if (valueTables.size >= CACHED_VALUES_MAX) valueTables.clear();
  valueTables.set(value, known);
  return known;
}

/**
 * The lower case of values, kept apart from their tables: the cheap tests that rule out most of
 * a large library's values need no more, and building every value's tables would cost more than
 * scoring the few that remain.
 */
const lowValues = new Map<string, string>();

function lowValueOf(value: string): string {
  let low = lowValues.get(value);
  if (low !== undefined) return low;
  low = format(value);
  if (lowValues.size >= CACHED_VALUES_MAX) lowValues.clear();
  lowValues.set(value, low);
  return low;
}

// One buffer for the memo of every call: a keystroke scores thousands of values.
let memoBuffer = new Float64Array(1024);

function tables(value: string, abbreviation: string): Tables {
  const size = (value.length + 1) * (abbreviation.length + 1);
  if (memoBuffer.length < size)
    memoBuffer = new Float64Array(Math.max(size, memoBuffer.length * 2));
  const memo = memoBuffer.subarray(0, size);
  memo.fill(-1);
  return {
    ...tablesOfValue(value),
    abbreviation,
    lowAbbreviation: format(abbreviation),
    memo,
  };
}

function format(text: string): string {
  return text.toLowerCase().replace(SPACES, " ");
}

/** How many of `counts`' characters lie in value.slice(from, to), as the slice would hold. */
function countIn(before: Uint32Array, length: number, from: number, to: number): number {
  const end = Math.min(Math.max(to, 0), length);
  return end > from ? before[end] - before[from] : 0;
}

/** The most a match at `index` can weigh, from `valueIndex`: the factor of its kind of jump. */
function jumpBound(t: Tables, valueIndex: number, index: number): number {
  if (index === valueIndex) return SCORE_CONTINUE_MATCH;
  const previous = index - 1;
  if (previous >= 0 && previous < t.value.length) {
    if (t.gap[previous]) return SCORE_NON_SPACE_WORD_JUMP;
    if (t.space[previous]) return SCORE_SPACE_WORD_JUMP;
  }
  return SCORE_CHARACTER_JUMP;
}

function inner(t: Tables, valueIndex: number, abbreviationIndex: number): number {
  const { value, abbreviation, lowValue, lowAbbreviation } = t;
  if (abbreviationIndex === abbreviation.length) {
    return valueIndex === value.length ? SCORE_CONTINUE_MATCH : PENALTY_NOT_COMPLETE;
  }
  const key = valueIndex * (abbreviation.length + 1) + abbreviationIndex;
  const known = t.memo[key];
  if (known !== -1) return known;

  const abbreviationChar = lowAbbreviation.charAt(abbreviationIndex);
  let index = lowValue.indexOf(abbreviationChar, valueIndex);
  let highScore = 0;
  const nextChar = lowAbbreviation.charAt(abbreviationIndex + 1);
  while (index >= 0) {
    // A candidate can give at most its jump's weight (every score is at most 1), or a tenth
    // through a transposition: when neither beats the best so far it changes nothing, and its
    // recursion, the bulk of the work on long values, is skipped.
    const before = lowValue.charAt(index - 1);
    const transposable =
      before === nextChar || (nextChar === abbreviationChar && before !== abbreviationChar);
    if (
      Math.max(jumpBound(t, valueIndex, index), transposable ? SCORE_TRANSPOSITION : 0) <= highScore
    ) {
      index = lowValue.indexOf(abbreviationChar, index + 1);
      continue;
    }
    let score = inner(t, index + 1, abbreviationIndex + 1);
    if (score > highScore) {
      const previous = index - 1;
      if (index === valueIndex) {
        score *= SCORE_CONTINUE_MATCH;
      } else if (previous >= 0 && previous < value.length && t.gap[previous]) {
        score *= SCORE_NON_SPACE_WORD_JUMP;
        const breaks = countIn(t.gapsBefore, value.length, valueIndex, previous);
        if (breaks > 0 && valueIndex > 0) score *= Math.pow(PENALTY_SKIPPED, breaks);
      } else if (previous >= 0 && previous < value.length && t.space[previous]) {
        score *= SCORE_SPACE_WORD_JUMP;
        const breaks = countIn(t.spacesBefore, value.length, valueIndex, previous);
        if (breaks > 0 && valueIndex > 0) score *= Math.pow(PENALTY_SKIPPED, breaks);
      } else {
        score *= SCORE_CHARACTER_JUMP;
        if (valueIndex > 0) score *= Math.pow(PENALTY_SKIPPED, index - valueIndex);
      }
      if (value.charAt(index) !== abbreviation.charAt(abbreviationIndex)) {
        score *= PENALTY_CASE_MISMATCH;
      }
    }
    if (
      (score < SCORE_TRANSPOSITION &&
        lowValue.charAt(index - 1) === lowAbbreviation.charAt(abbreviationIndex + 1)) ||
      (lowAbbreviation.charAt(abbreviationIndex + 1) ===
        lowAbbreviation.charAt(abbreviationIndex) &&
        lowValue.charAt(index - 1) !== lowAbbreviation.charAt(abbreviationIndex))
    ) {
      const transposed = inner(t, index + 1, abbreviationIndex + 2);
      if (transposed * SCORE_TRANSPOSITION > score) score = transposed * SCORE_TRANSPOSITION;
    }
    if (score > highScore) highScore = score;
    index = lowValue.indexOf(abbreviationChar, index + 1);
  }
  t.memo[key] = highScore;
  return highScore;
}

/** 0 when `search` does not match `value`, up to 1 for the best match. */
export function paletteScore(value: string, search: string): number {
  return inner(tables(value, search), 0, 0);
}

/**
 * Whether a typed character is missing from the value altogether, when its score is 0: every
 * match, transposed ones included, finds each typed character somewhere in the value.
 */
export function searchCharsAbsent(value: string, search: string): boolean {
  const low = lowValueOf(value);
  const lowSearch = format(search);
  for (let i = 0; i < lowSearch.length; i++) if (!low.includes(lowSearch.charAt(i))) return true;
  return false;
}

/** Headroom for rounding in the bound of matches that break off somewhere. */
const BOUND_MARGIN = 1 + 1e-9;

/**
 * A cheap upper bound of `paletteScore(value, search)`, for a value that holds the search's
 * characters in order (so its score is above 0); null for any other value, or one whose lower
 * case changes its length. A match that runs on unbroken from its first character scores that
 * character's jump times the end's factor, computed as the scorer computes it; one that breaks
 * off somewhere takes a jump of at most SCORE_SPACE_WORD_JUMP more (a transposition is smaller).
 */
export function paletteScoreBound(value: string, search: string): number | null {
  const low = lowValueOf(value);
  const lowSearch = format(search);
  const m = lowSearch.length;
  if (m === 0 || low.length !== value.length || m !== search.length) return null;
  for (let i = 0, at = 0; i < m; i++, at++) {
    at = low.indexOf(lowSearch.charAt(i), at);
    if (at < 0) return null;
  }
  let unbroken = 0;
  let firstJump = 0;
  for (
    let p = low.indexOf(lowSearch.charAt(0));
    p >= 0;
    p = low.indexOf(lowSearch.charAt(0), p + 1)
  ) {
    const jump =
      p === 0
        ? SCORE_CONTINUE_MATCH
        : isGapAt(value, p - 1)
          ? SCORE_NON_SPACE_WORD_JUMP
          : isSpaceAt(value, p - 1)
            ? SCORE_SPACE_WORD_JUMP
            : SCORE_CHARACTER_JUMP;
    if (jump > firstJump) firstJump = jump;
    if (low.startsWith(lowSearch, p)) {
      const end = p + m === value.length ? SCORE_CONTINUE_MATCH : PENALTY_NOT_COMPLETE;
      const score = end * jump;
      if (score > unbroken) unbroken = score;
    }
  }
  return Math.max(unbroken, firstJump * SCORE_SPACE_WORD_JUMP * BOUND_MARGIN);
}
