// Lyrics as several programs keep them in one text: a line that is only a heading ("Verse 1",
// "Chorus") starts a section, a blank line starts a new slide. Without any heading, each block
// between blank lines is a verse. A heading written again over the same words is that section
// sung again, not a new one.

import { sectionFromLabel, type SectionName, type SongBuilder } from "./songRecord";

/** A section as a file writes it: its heading as written ("" for none) and its slides. */
export type WrittenSection = { name: SectionName; heading: string; slides: string[][] };

/** The heading a line is, or undefined for a lyric line. */
function headingOf(line: string): SectionName | undefined {
  const trimmed = line.trim();
  if (!trimmed) return undefined;
  const name = sectionFromLabel(trimmed);
  return name.kept === undefined ? name : undefined;
}

function blocksOf(lines: readonly string[]): string[][] {
  const blocks: string[][] = [[]];
  for (const line of lines) {
    if (line.trim()) blocks[blocks.length - 1].push(line);
    else if (blocks[blocks.length - 1].length) blocks.push([]);
  }
  return blocks.filter((b) => b.length);
}

export function addLabelledText(song: SongBuilder, lines: readonly string[]): void {
  const blocks = blocksOf(lines);
  const headed = blocks.some((b) => headingOf(b[0]) !== undefined);
  const groups: WrittenSection[] = [];
  let pending: { name: SectionName; heading: string } | undefined;
  for (const block of blocks) {
    const name = headingOf(block[0]);
    const lyrics = name ? block.slice(1) : block;
    if (name && !lyrics.length) {
      // A heading alone: its lyrics follow the blank line.
      pending = { name, heading: block[0].trim() };
      continue;
    }
    const opening = name ? { name, heading: block[0].trim() } : pending;
    pending = undefined;
    const current = groups[groups.length - 1];
    if (opening) groups.push({ ...opening, slides: [lyrics] });
    else if (headed && current) current.slides.push(lyrics);
    else groups.push({ name: { section: "verse" }, heading: "", slides: [lyrics] });
  }

  addWithRepeats(song, groups);
}

/**
 * Sections in the order the file writes them; one written again under the same heading with
 * the same words is that section sung again.
 */
export function addWithRepeats(song: SongBuilder, groups: readonly WrittenSection[]): void {
  const order: number[] = [];
  const fileOrder: number[] = [];
  let repeated = false;
  const byHeading = new Map<string, number[]>();
  for (const group of groups) {
    const key = group.heading.toLowerCase();
    const words = group.slides.flat().join("\n").replace(/\s+/g, " ").trim();
    const earlier = key
      ? byHeading
          .get(key)
          ?.find((i) => song.linesOf(i).join("\n").replace(/\s+/g, " ").trim() === words)
      : undefined;
    if (earlier !== undefined) {
      order.push(earlier);
      repeated = true;
      continue;
    }
    const index = song.addSlides(group.name, group.slides);
    if (index === undefined) continue;
    byHeading.set(key, [...(byHeading.get(key) ?? []), index]);
    order.push(index);
    fileOrder.push(index);
  }
  // Written-out repeats are the singing order; otherwise the hymn-book habits of the builder.
  song.singOrder(repeated ? order : [], fileOrder);
}
