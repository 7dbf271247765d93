// A slide in one line, for remotes' lists and the item summary the control room publishes.
import { cutText } from "./cutText";
import { type Slide, type SlideSummary } from "./liveState";

const EXCERPT_MAX_CHARS = 90;

/** The one-line excerpt of a slide in remotes' lists and item summaries. */
export function slideExcerpt(slide: Pick<Slide, "kind" | "title" | "text">): string {
  const lines = slide.text.lines.join(" ");
  let excerpt: string;
  if (slide.kind === "countdown") excerpt = slide.title ?? "";
  else if (slide.title) excerpt = `${slide.title} — ${lines}`;
  else excerpt = lines;
  return cutText(excerpt, EXCERPT_MAX_CHARS);
}

export function slideSummary(slide: Slide): SlideSummary {
  return { id: slide.id, label: slide.label, section: slide.section, excerpt: slideExcerpt(slide) };
}
