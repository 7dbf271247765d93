// The text the paste dialog starts from when it edits an existing song: the title, then each
// section under its heading. Parsing it again gives back the title and the headings.

import type { Item } from "./records";
import { stripPartSuffix } from "./parseSongText";

export function itemToLyricsText(item: Pick<Item, "title" | "slides">): string {
  const out: string[] = [item.title, ""];
  let previous: string | undefined;
  for (const slide of item.slides) {
    const label = stripPartSuffix(slide.label);
    if (label !== previous) out.push("", label);
    out.push(...slide.text.lines);
    previous = label;
  }
  return out
    .join("\n")
    .replace(/\n{3,}/g, "\n\n")
    .trim();
}
