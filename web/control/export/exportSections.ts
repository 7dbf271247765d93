// An item as printed text: each slide as lines, and the slides grouped into labelled sections.
import type { Item } from "../library/records";
import { stripPartSuffix } from "../library/parseSongText";
import { untilLabel } from "../../render/countdown";
import { clockTime } from "../../sync/clockTime";
import { sectionLabels, type Slide } from "../../sync/liveState";

export type ExportSection = {
  label: string;
  lines: string[];
  /** Reference of a scripture section, with its version in parentheses. */
  reference?: string;
};

const SECONDS_PER_MINUTE = 60;

const withVersion = (text: string, version: string | undefined) =>
  version ? `${text} (${version})` : text;

export function slideTextLines(slide: Slide): string[] {
  if (slide.kind === "countdown") {
    if (clockTime(slide.countdownUntil))
      return [`${slide.title ?? ""} (${untilLabel(slide.countdownUntil!)})`];
    const minutes = Math.round((slide.countdownSec ?? 0) / SECONDS_PER_MINUTE);
    return [`${slide.title ?? ""} (${minutes} min)`];
  }
  const lines = slide.title ? [slide.title, ...slide.text.lines] : [...slide.text.lines];
  if (slide.secondary) {
    lines.push(withVersion(`— ${slide.secondary.lines.join(" ")}`, slide.secondary.version));
  }
  return lines;
}

/** Parts of a song section split over several slides ("Couplet 1 (1/2)", "(2/2)") merge back. */
export function itemSections(item: Pick<Item, "kind" | "slides">): ExportSection[] {
  const sections: ExportSection[] = [];
  for (const slide of item.slides) {
    const label = stripPartSuffix(slide.label) || sectionLabels[slide.section];
    const lines = slideTextLines(slide);
    const previous = sections.at(-1);
    if (item.kind === "song" && previous?.label === label) {
      previous.lines.push(...lines);
      continue;
    }
    const section: ExportSection = { label, lines };
    if (slide.text.reference)
      section.reference = withVersion(slide.text.reference, slide.text.version);
    sections.push(section);
  }
  return sections;
}
