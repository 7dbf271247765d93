// The text the paste dialog starts from when it edits an existing song: the title, then each
// section under its heading, chords in brackets where they sit. Parsing it again gives back the
// title, the headings and the chords. A song whose every slide has a second language line for line
// gives its lines in turn, first then second, for the dialog's alternating-lines reading.

import type { Item } from "./records";
import { stripPartSuffix } from "./parseSongText";
import { withInlineChords } from "../../music/chordLines";

/** Every slide has a second language of as many lines as its first: it reads back line by line. */
export function alternatesLanguages(item: Pick<Item, "slides">): boolean {
  // A blank line would end a block when read again, so every line must hold text.
  const filled = (lines: readonly string[] | undefined) => !!lines?.every((l) => l.trim() !== "");
  return (
    item.slides.length > 0 &&
    item.slides.every(
      (s) =>
        s.text.lines.length > 0 &&
        s.secondary?.lines.length === s.text.lines.length &&
        filled(s.text.lines) &&
        filled(s.secondary.lines),
    )
  );
}

export function itemToLyricsText(item: Pick<Item, "title" | "slides">): string {
  const paired = alternatesLanguages(item);
  const out: string[] = [item.title, ""];
  let previous: string | undefined;
  for (const slide of item.slides) {
    const label = stripPartSuffix(slide.label);
    if (label !== previous) out.push("", label);
    const { lines, chords = [] } = slide.text;
    const second = paired ? (slide.secondary?.lines ?? []) : [];
    out.push(
      ...lines.flatMap((line, i) => {
        const first = withInlineChords(
          line,
          chords.filter((c) => c.line === i),
        );
        return paired ? [first, second[i] ?? ""] : [first];
      }),
    );
    previous = label;
  }
  return out
    .join("\n")
    .replace(/\n{3,}/g, "\n\n")
    .trim();
}
