// The text the paste dialog starts from when it edits an existing song: the title, then each
// section under its heading, chords in brackets where they sit. Parsing it again gives back the
// title, the headings and the chords.

import type { Item } from "./records";
import { stripPartSuffix } from "./parseSongText";
import { withInlineChords } from "../../music/chordLines";

export function itemToLyricsText(item: Pick<Item, "title" | "slides">): string {
  const out: string[] = [item.title, ""];
  let previous: string | undefined;
  for (const slide of item.slides) {
    const label = stripPartSuffix(slide.label);
    if (label !== previous) out.push("", label);
    const { lines, chords = [] } = slide.text;
    out.push(
      ...lines.map((line, i) =>
        withInlineChords(
          line,
          chords.filter((c) => c.line === i),
        ),
      ),
    );
    previous = label;
  }
  return out
    .join("\n")
    .replace(/\n{3,}/g, "\n\n")
    .trim();
}
