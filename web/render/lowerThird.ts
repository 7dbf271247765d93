// What the lower-third banner of a slide says, and the size its body is drawn at.
import type { Slide } from "../sync/liveState";

export type LowerThirdContent = {
  heading: string;
  body: string[];
  /** The second translation of a scripture passage, on one line; empty when none. */
  secondary: string;
  /** "· LSG" or "· LSG / KJV" after a scripture heading; empty otherwise. */
  versionNote: string;
  size: number;
};

/** Body size by amount of text: the longer the banner, the smaller its text. */
export function lowerThirdSize(body: readonly string[], secondary: string): number {
  const total = body.join(" ").length + secondary.length;
  if (total > 260) return 34;
  if (total > 160) return 40;
  if (body.length > 2) return 42;
  return 50;
}

/** The banner of `slide`; null for a countdown or a picture, which have no banner. */
export function lowerThirdContent(slide: Slide): LowerThirdContent | null {
  if (slide.kind === "countdown" || slide.kind === "media") return null;
  const scripture = slide.kind === "scripture";
  let heading: string;
  if (scripture) heading = slide.text.reference ?? "";
  else if (slide.kind === "announcement") heading = slide.title ?? "";
  else heading = slide.label;
  const body = scripture ? [slide.text.lines.join(" ")] : slide.text.lines;
  const secondary = scripture && slide.secondary ? slide.secondary.lines.join(" ") : "";
  let versionNote = "";
  if (scripture && slide.text.version) {
    versionNote = `· ${slide.text.version}`;
    if (slide.secondary) versionNote += ` / ${slide.secondary.version ?? ""}`;
  }
  return { heading, body, secondary, versionNote, size: lowerThirdSize(body, secondary) };
}
