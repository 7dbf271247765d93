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
export const DEFAULT_MAX_CHARS = 180;
/** A text is prose when more than half its lines are longer than this (and it has no heading). */
export const PROSE_LINE_THRESHOLD = 90;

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

/** Lines compared regardless of case, accents and punctuation. */
export function comparisonKey(lines: readonly string[]): string {
  return foldAccents(lines.join(" "))
    .replace(/[^\p{L}\p{N}]+/gu, " ")
    .trim();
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

function normaliseText(text: string): string {
  return text
    .replace(/\r\n?/g, "\n")
    .replace(/[ \t]+$/gm, "")
    .trim();
}

function blocksOf(text: string): string[][] {
  const blocks: string[][] = [];
  for (const chunk of text.split(/\n\s*\n/)) {
    const lines: string[] = [];
    for (const raw of chunk.split("\n")) {
      const line = raw.trim();
      if (line) lines.push(line);
    }
    if (lines.length) blocks.push(lines);
  }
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

function markRepeatedChoruses(groups: Group[]): void {
  const keys = groups.map((g) => comparisonKey(g.lines));
  const counts = new Map<string, number>();
  for (const key of keys) counts.set(key, (counts.get(key) ?? 0) + 1);
  groups.forEach((group, i) => {
    if (counts.get(keys[i])! >= 2) group.section = "chorus";
  });
}

function songSlides(groups: Group[], maxLines: number): ParsedSlide[] {
  const slides: ParsedSlide[] = [];
  const memory = new Map<string, string[]>();
  // Verse slides already made, with their comparison keys, for reusing a repeated verse's label.
  const verses: { label: string; size: number; key: string }[] = [];
  let verseCounter = 0;
  for (const group of groups) {
    const key = `${group.section}:${group.number ?? ""}`;
    let lines = group.lines;
    if (!lines.length) {
      // A bare heading repeats what was sung under it, else under its unnumbered section, else
      // the first numbered one of that section.
      lines = memory.get(key) ?? memory.get(`${group.section}:`) ?? [];
      if (!lines.length) {
        for (const [k, remembered] of memory)
          if (k.startsWith(`${group.section}:`)) {
            lines = remembered;
            break;
          }
      }
      if (!lines.length) continue;
    }
    memory.set(key, lines);

    let label: string;
    if (group.section === "verse") {
      if (group.explicit && group.number !== undefined) {
        verseCounter = Math.max(verseCounter, group.number);
        label = `Couplet ${group.number}`;
      } else {
        const prefixKeys = new Map<number, string>();
        const earlier = verses.find((v) => {
          let prefix = prefixKeys.get(v.size);
          if (prefix === undefined) {
            prefix = comparisonKey(lines.slice(0, v.size));
            prefixKeys.set(v.size, prefix);
          }
          return prefix === v.key;
        });
        if (earlier) label = stripPartSuffix(earlier.label);
        else label = `Couplet ${++verseCounter}`;
      }
    } else {
      label = sectionLabels[group.section];
      if (group.number !== undefined) label += ` ${group.number}`;
    }

    const chunks = splitLinesEvenly(lines, maxLines);
    chunks.forEach((chunk, i) => {
      const slide: ParsedSlide = {
        section: group.section,
        label: chunks.length > 1 ? `${label} (${i + 1}/${chunks.length})` : label,
        lines: chunk,
      };
      slides.push(slide);
      if (slide.section === "verse")
        verses.push({ label: slide.label, size: chunk.length, key: comparisonKey(chunk) });
    });
  }
  return slides;
}

export function parseSongText(text: string, options: SongParseOptions = {}): SongParse {
  const maxLines = options.maxLines ?? DEFAULT_MAX_LINES;
  const maxChars = options.maxChars ?? DEFAULT_MAX_CHARS;
  const normalised = normaliseText(text);
  if (!normalised) return { mode: "song", slides: [] };

  let blocks = blocksOf(normalised);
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
  if (!groups.some((g) => g.explicit)) markRepeatedChoruses(groups);
  result.slides = songSlides(groups, maxLines);
  return result;
}
