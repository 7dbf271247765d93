// The rules of the announcement and countdown editor: what a typed value becomes, and what is
// saved. The editor works on a copy of the slides and hands the result to `saveItem`.
import type { Slide } from "../../sync/liveState";
import { DEFAULT_COUNTDOWN_SEC } from "../library/itemTemplates";
import { newId } from "../../sync/newId";

export const COUNTDOWN_MIN_MINUTES = 1;
export const COUNTDOWN_MAX_MINUTES = 180;
const ANNOUNCEMENT_LABEL_MAX_CHARS = 24;
const DEFAULT_ANNOUNCEMENT_LABEL = "Annonce";

/** The minutes a countdown slide's field shows. */
export function countdownMinutes(slide: Pick<Slide, "countdownSec">): number {
  return Math.round((slide.countdownSec ?? DEFAULT_COUNTDOWN_SEC) / 60);
}

/** A typed minutes value as saved: 1 when not a number or 0, whole, within 1 to 180. */
function clampCountdownMinutes(typed: string): number {
  const n = Number(typed.trim());
  if (typed.trim() === "" || !Number.isFinite(n) || n === 0) return COUNTDOWN_MIN_MINUTES;
  return Math.min(COUNTDOWN_MAX_MINUTES, Math.max(COUNTDOWN_MIN_MINUTES, Math.round(n)));
}

export function withCountdownMinutes(slide: Slide, typed: string): Slide {
  const minutes = clampCountdownMinutes(typed);
  return { ...slide, countdownSec: minutes * 60, label: `${minutes}:00` };
}

export function withLinesText(slide: Slide, text: string): Slide {
  return { ...slide, text: { ...slide.text, lines: text.split(/\r?\n/) } };
}

export function newAnnouncementSlide(): Slide {
  return {
    id: newId(),
    kind: "announcement",
    section: "announcement",
    label: DEFAULT_ANNOUNCEMENT_LABEL,
    title: "Titre",
    text: { lines: ["Détails"] },
  };
}

function firstChars(text: string, max: number): string {
  return Array.from(text).slice(0, max).join("");
}

/** The edited slides as saved: announcement labels from their titles, blank lines dropped. */
export function slidesForSave(slides: readonly Slide[]): Slide[] {
  return slides.map((s) => {
    const lines = s.text.lines.filter((line) => line.trim() !== "");
    const saved: Slide = { ...s, text: { ...s.text, lines } };
    if (s.kind === "announcement") {
      const title = (s.title ?? "").trim();
      saved.label = firstChars(title || DEFAULT_ANNOUNCEMENT_LABEL, ANNOUNCEMENT_LABEL_MAX_CHARS);
    }
    return saved;
  });
}
