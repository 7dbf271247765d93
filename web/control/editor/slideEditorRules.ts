// The rules of the slide editor (announcements, countdowns, and songs with their chords and second
// language): what a typed value becomes, and what is saved. The editor works on a copy of the
// slides and hands the result to `saveItem`.
import { withInlineChords } from "../../music/chordLines";
import { unbracketLine } from "../../music/inlineChords";
import type { Slide, SlideChord } from "../../sync/liveState";
import { DEFAULT_COUNTDOWN_SEC } from "../library/itemTemplates";
import { newId } from "../../sync/newId";
import { clockTime } from "../../sync/clockTime";
import { untilLabel } from "../../render/countdown";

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
  const { countdownUntil: _, ...length } = slide;
  return { ...length, countdownSec: minutes * 60, label: `${minutes}:00` };
}

const HALF_HOUR_MS = 1_800_000;

/** The clock time first offered for a countdown to a time: the next half hour but one. */
export function suggestedUntil(now: number): string {
  const at = new Date(Math.ceil(now / HALF_HOUR_MS) * HALF_HOUR_MS + HALF_HOUR_MS);
  return `${String(at.getHours()).padStart(2, "0")}:${String(at.getMinutes()).padStart(2, "0")}`;
}

/** A countdown to the typed clock time; unchanged while the field holds no whole time. */
export function withCountdownUntil(slide: Slide, typed: string): Slide {
  if (!clockTime(typed)) return slide;
  return { ...slide, countdownUntil: typed, label: untilLabel(typed) };
}

/** The lines as the editor shows them: a song's chords in brackets where they sit. */
export function linesText(slide: Slide): string {
  const { lines, chords = [] } = slide.text;
  return lines
    .map((line, i) =>
      withInlineChords(
        line,
        chords.filter((c) => c.line === i),
      ),
    )
    .join("\n");
}

/** Typed lines; in a song, chords in brackets come out of the lines and stay beside them. */
export function withLinesText(slide: Slide, text: string): Slide {
  const typed = text.split(/\r?\n/);
  const { chords: _old, ...rest } = slide.text;
  if (slide.kind !== "song") return { ...slide, text: { ...rest, lines: typed } };
  // Spaces stay as typed: the operator is still typing the line.
  const chords: SlideChord[] = [];
  const lines = typed.map((line, index) => {
    const { text, chords: found } = unbracketLine(line);
    chords.push(...found.map((c) => ({ ...c, line: index })));
    return text;
  });
  return { ...slide, text: chords.length ? { ...rest, lines, chords } : { ...rest, lines } };
}

/** A song slide's second language as the editor shows it, one line per line. */
export function secondText(slide: Slide): string {
  return slide.secondary?.lines.join("\n") ?? "";
}

/** Typed second-language lines, kept as typed until saved; the other fields of it stay. */
export function withSecondText(slide: Slide, text: string): Slide {
  return { ...slide, secondary: { ...slide.secondary, lines: text.split(/\r?\n/) } };
}

const sameLines = (a: readonly string[] | undefined, b: readonly string[] | undefined) =>
  (a ?? []).join("\n") === (b ?? []).join("\n");

/**
 * The slides with the second language of slide `index` typed as `text`, and of every slide that
 * repeats it (a refrain sung after each verse: same label, same lines, same second language), so a
 * translation is typed once per section.
 */
export function withSecondTextAt(slides: readonly Slide[], index: number, text: string): Slide[] {
  const edited = slides[index];
  if (!edited) return [...slides];
  return slides.map((s, i) =>
    i === index ||
    (s.label === edited.label &&
      sameLines(s.text.lines, edited.text.lines) &&
      sameLines(s.secondary?.lines, edited.secondary?.lines))
      ? withSecondText(s, text)
      : s,
  );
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

/**
 * The edited slides as saved: announcement labels from their titles, blank lines dropped from
 * both languages.
 */
export function slidesForSave(slides: readonly Slide[]): Slide[] {
  return slides.map((s) => {
    const kept = s.text.lines.flatMap((line, i) => (line.trim() !== "" ? [i] : []));
    const lines = kept.map((i) => s.text.lines[i]);
    const { chords: written, ...text } = s.text;
    // Chords follow their line when blank lines above it drop out; a blank line's go with it.
    const chords = (written ?? []).flatMap((c) => {
      const line = kept.indexOf(c.line);
      return line < 0 ? [] : [{ ...c, line, at: Math.min(c.at, lines[line].length) }];
    });
    const { secondary, ...rest } = s;
    // A second language left empty is none: the outputs then show the first whatever their choice.
    const second = secondary?.lines.filter((line) => line.trim() !== "") ?? [];
    const saved: Slide = {
      ...rest,
      text: chords.length ? { ...text, lines, chords } : { ...text, lines },
      ...(second.length && secondary ? { secondary: { ...secondary, lines: second } } : {}),
    };
    if (s.kind === "announcement") {
      const title = (s.title ?? "").trim();
      saved.label = firstChars(title || DEFAULT_ANNOUNCEMENT_LABEL, ANNOUNCEMENT_LABEL_MAX_CHARS);
    }
    return saved;
  });
}
