// Turns pasted lyrics or prose into ready-made slides without any markup. Runs on every keystroke
// of the paste dialog, so it stays a single pass over the lines with one heading test per line.

import {
  detectSectionHeading,
  foldAccents,
  MAX_HEADING_CHARS,
  type SectionHeading,
  type SongSection,
} from "./sectionHeading";
import { splitProse } from "./splitProse";
import { sectionLabels } from "../../sync/liveState";

export type ParsedSlide = {
  section: SongSection | "announcement";
  label: string;
  lines: string[];
};

export type SongParse = {
  title?: string;
  mode: "song" | "prose";
  slides: ParsedSlide[];
};

export type SongParseOptions = {
  /** Lines per song slide. */
  maxLines?: number;
  /** Characters per prose slide. */
  maxChars?: number;
  /** Forces a mode; detected from the text when absent. */
  mode?: "song" | "prose";
};

export const DEFAULT_MAX_LINES = 4;
const DEFAULT_MAX_CHARS = 180;
/** A text is prose when more than half its lines are longer than this (and it has no heading). */
const PROSE_LINE_THRESHOLD = 90;

type Group = {
  section: SongSection;
  number?: number;
  explicit: boolean;
  lines: string[];
};

const partSuffix = / \(\d+\/\d+\)$/;
const listNumber = /^\d+[.)]\s+/;
const titlePrefix = /^(?:titre|title)\s*:\s*/i;

/** Removes the " (2/3)" that marks one part of a section split over several slides. */
export function stripPartSuffix(label: string): string {
  return label.replace(partSuffix, "");
}

const nonAscii = /[\u0080-\uffff]/;

/** One line regardless of case, accents and punctuation. */
export function lineKey(line: string): string {
  const folded = foldAccents(line);
  const spaced = nonAscii.test(folded)
    ? folded.replace(/[^\p{L}\p{N}]+/gu, " ")
    : folded.replace(/[^a-z0-9]+/g, " ");
  return spaced.trim();
}

/** Keys of lines, each line folded once per parse: groups and slides share most lines. */
function lineKeyCache(): (line: string) => string {
  const keys = new Map<string, string>();
  return (line) => {
    let key = keys.get(line);
    if (key === undefined) {
      key = lineKey(line);
      keys.set(line, key);
    }
    return key;
  };
}

/**
 * Lines compared regardless of case, accents and punctuation: joined by spaces, folded, every
 * run of characters other than letters and digits made one space. Built from the line keys,
 * which gives the same text since the joining space ends any run at a line's edge.
 */
export function comparisonKey(
  lines: readonly string[],
  keyOf: (line: string) => string = lineKey,
): string {
  let key = "";
  for (const line of lines) {
    const k = keyOf(line);
    if (k) key = key ? `${key} ${k}` : k;
  }
  return key;
}

/** Chunks of at most `most` lines, as even as possible: 5 → 3 + 2, 10 → 4 + 4 + 2. */
export function splitLinesEvenly(lines: string[], most: number): string[][] {
  const limit = Math.max(1, Math.floor(most));
  if (lines.length <= limit) return [lines];
  const count = Math.ceil(lines.length / limit);
  const size = Math.ceil(lines.length / count);
  const chunks: string[][] = [];
  for (let start = 0; start < lines.length; start += size)
    chunks.push(lines.slice(start, start + size));
  return chunks;
}

/** `lines` cut into `count` runs as even as can be, for a second language beside the slides. */
export function inParts(lines: readonly string[], count: number): string[][] {
  if (!lines.length || count < 1) return [];
  const size = Math.ceil(lines.length / count);
  return Array.from({ length: count }, (_, i) => lines.slice(i * size, (i + 1) * size));
}

/**
 * Blocks of trimmed, non-empty lines. Any line holding only whitespace ends a block, which is
 * what cutting at every run of line breaks with only whitespace between them gives, in one pass
 * over the lines (CR LF and lone CR count as line breaks).
 */
function blocksOf(text: string): string[][] {
  const blocks: string[][] = [];
  let block: string[] = [];
  for (const raw of text.split(/\r\n?|\n/)) {
    const line = raw.trim();
    if (line) block.push(line);
    else if (block.length) {
      blocks.push(block);
      block = [];
    }
  }
  if (block.length) blocks.push(block);
  return blocks;
}

function groupsOf(blocks: string[][], headings: (SectionHeading | undefined)[][]): Group[] {
  const groups: Group[] = [];
  blocks.forEach((block, b) => {
    let open: Group | undefined;
    block.forEach((line, l) => {
      const heading = headings[b][l];
      if (heading) {
        if (open) groups.push(open);
        open = {
          section: heading.section,
          number: heading.number,
          explicit: true,
          lines: heading.rest ? [heading.rest] : [],
        };
      } else {
        open ??= { section: "verse", explicit: false, lines: [] };
        open.lines.push(line.replace(listNumber, ""));
      }
    });
    if (open) groups.push(open);
  });
  return groups;
}

function markRepeatedChoruses(groups: Group[], keyOf: (line: string) => string): void {
  const keys = groups.map((g) => comparisonKey(g.lines, keyOf));
  const counts = new Map<string, number>();
  for (const key of keys) counts.set(key, (counts.get(key) ?? 0) + 1);
  groups.forEach((group, i) => {
    if (counts.get(keys[i])! >= 2) group.section = "chorus";
  });
}

/** What a bare heading repeats: its own key, else its unnumbered section, else the first numbered one. */
function recall(memory: Map<string, string[]>, section: SongSection, key: string): string[] {
  const found = memory.get(key) ?? memory.get(`${section}:`);
  if (found) return found;
  for (const [k, lines] of memory) if (k.startsWith(`${section}:`)) return lines;
  return [];
}

/** Verse slides made so far; their keys are computed only when a verse without number looks back. */
type VerseSlide = { label: string; lines: string[]; key?: string };

function songSlides(
  groups: Group[],
  maxLines: number,
  keyOf: (line: string) => string,
): ParsedSlide[] {
  const slides: ParsedSlide[] = [];
  const memory = new Map<string, string[]>();
  const verses: VerseSlide[] = [];
  let verseCounter = 0;

  // A verse without a written number reuses the label of an earlier verse it repeats.
  const repeatedVerse = (lines: string[]): VerseSlide | undefined => {
    const prefixKeys = new Map<number, string>();
    return verses.find((v) => {
      v.key ??= comparisonKey(v.lines, keyOf);
      let prefix = prefixKeys.get(v.lines.length);
      if (prefix === undefined) {
        prefix = comparisonKey(lines.slice(0, v.lines.length), keyOf);
        prefixKeys.set(v.lines.length, prefix);
      }
      return prefix === v.key;
    });
  };

  for (const group of groups) {
    const key = `${group.section}:${group.number ?? ""}`;
    const lines = group.lines.length ? group.lines : recall(memory, group.section, key);
    if (!lines.length) continue;
    memory.set(key, lines);

    let label: string;
    if (group.section !== "verse") {
      label = sectionLabels[group.section];
      if (group.number !== undefined) label += ` ${group.number}`;
    } else if (group.explicit && group.number !== undefined) {
      verseCounter = Math.max(verseCounter, group.number);
      label = `Couplet ${group.number}`;
    } else {
      const earlier = repeatedVerse(lines);
      label = earlier ? stripPartSuffix(earlier.label) : `Couplet ${++verseCounter}`;
    }

    const chunks = splitLinesEvenly(lines, maxLines);
    chunks.forEach((chunk, i) => {
      const part = chunks.length > 1 ? `${label} (${i + 1}/${chunks.length})` : label;
      slides.push({ section: group.section, label: part, lines: chunk });
      if (group.section === "verse") verses.push({ label: part, lines: chunk });
    });
  }
  return slides;
}

export function parseSongText(text: string, options: SongParseOptions = {}): SongParse {
  const maxLines = options.maxLines ?? DEFAULT_MAX_LINES;
  const maxChars = options.maxChars ?? DEFAULT_MAX_CHARS;
  let blocks = blocksOf(text);
  if (!blocks.length) return { mode: "song", slides: [] };
  let headings = blocks.map((block) => block.map(detectSectionHeading));

  let title: string | undefined;
  if (
    blocks.length >= 2 &&
    blocks[0].length === 1 &&
    blocks[0][0].length <= MAX_HEADING_CHARS &&
    !headings[0][0]
  ) {
    title = blocks[0][0].replace(titlePrefix, "") || undefined;
    blocks = blocks.slice(1);
    headings = headings.slice(1);
  }

  let mode = options.mode;
  if (!mode) {
    let lineCount = 0;
    let longCount = 0;
    let anyHeading = false;
    blocks.forEach((block, b) => {
      block.forEach((line, l) => {
        lineCount++;
        if (line.length > PROSE_LINE_THRESHOLD) longCount++;
        if (headings[b][l]) anyHeading = true;
      });
    });
    mode = !anyHeading && longCount > lineCount / 2 ? "prose" : "song";
  }

  const result: SongParse = { mode, slides: [] };
  if (title !== undefined) result.title = title;
  if (mode === "prose") {
    result.slides = splitProse(blocks, maxChars);
    return result;
  }
  const groups = groupsOf(blocks, headings);
  const keyOf = lineKeyCache();
  if (!groups.some((g) => g.explicit)) markRepeatedChoruses(groups, keyOf);
  result.slides = songSlides(groups, maxLines, keyOf);
  return result;
}
