// Turns an untrusted record from the relay or the channel into a `LiveState` pages can trust:
// a field of the wrong shape falls back to its default instead of crashing a renderer.
import {
  defaultBackground,
  defaultLiveState,
  isSection,
  PLAN_NAME_MAX_CHARS,
  slideKinds,
  SPEAKER_LENGTH_MAX_MS,
  stoppedTimer,
  transitions,
  type Background,
  type ItemSummary,
  type LiveState,
  type PreviewCue,
  type PreviewInfo,
  type Slide,
  type SlideKind,
  type SlideMedia,
  type SlideSummary,
  type SlideText,
  type StageTimer,
  type Transition,
} from "./liveState";
import { clockTime } from "./clockTime";
import { readSlideChords } from "./readSlideChords";
import { readSongMusic } from "./readSongMusic";
import { readTextStyle } from "./readTextStyle";
import { readLanguages } from "./outputLanguage";
import { bool, fieldsOf as record, finite, optionalText, text, type Fields } from "./fieldReaders";

/**
 * A name outside the table plays no animation, which is what "cut" does; a missing or non-text
 * field takes the default.
 */
function readTransition(value: unknown, fallback: Transition): Transition {
  if (typeof value !== "string") return fallback;
  return (transitions as readonly string[]).includes(value) ? (value as Transition) : "cut";
}

/** Builds a record keeping only the defined entries, in the order given. */
function compact<T>(entries: Record<string, unknown>): T {
  const out: Fields = {};
  for (const [k, v] of Object.entries(entries)) if (v !== undefined) out[k] = v;
  return out as T;
}

/** A background in its canonical field order (so JSON texts compare), or undefined. */
export function readBackground(value: unknown): Background | undefined {
  const r = record(value);
  if (!r) return undefined;
  switch (r.type) {
    case "preset":
      return typeof r.id === "string" ? { type: "preset", id: r.id } : undefined;
    case "color":
      return typeof r.color === "string" ? { type: "color", color: r.color } : undefined;
    case "image":
    case "video": {
      if (typeof r.url !== "string") return undefined;
      const dim = typeof r.dim === "number" && r.dim >= 0 && r.dim <= 1 ? r.dim : undefined;
      return compact<Background>({ type: r.type, url: r.url, dim });
    }
    default:
      return undefined;
  }
}

/** The picture or video of a media slide; a fit other than "fill" shows the whole picture. */
export function readSlideMedia(value: unknown): SlideMedia | undefined {
  const r = record(value);
  if (!r || (r.type !== "image" && r.type !== "video") || typeof r.url !== "string" || !r.url)
    return undefined;
  return { type: r.type, url: r.url, fit: r.fit === "fill" ? "fill" : "fit" };
}

function readSlideText(value: unknown): SlideText | undefined {
  const r = record(value);
  if (!r || !Array.isArray(r.lines)) return undefined;
  const lines = r.lines.filter((l): l is string => typeof l === "string");
  return compact<SlideText>({
    lines,
    chords: readSlideChords(r.chords, lines),
    reference: optionalText(r.reference),
    version: optionalText(r.version),
  });
}

/** A slide, or null when the record lacks what every slide has. */
export function readSlide(value: unknown): Slide | null {
  const r = record(value);
  const body = r && readSlideText(r.text);
  if (!r || !body || typeof r.id !== "string") return null;
  if (!(slideKinds as readonly unknown[]).includes(r.kind)) return null;
  // A media slide without its picture would be a blank screen on air.
  const media = r.kind === "media" ? readSlideMedia(r.media) : undefined;
  if (r.kind === "media" && !media) return null;
  const secondary = readSlideText(r.secondary);
  return compact<Slide>({
    id: r.id,
    kind: r.kind as SlideKind,
    section: isSection(r.section) ? r.section : "blank",
    label: text(r.label),
    title: optionalText(r.title),
    text: body,
    secondary,
    dualLayout: r.dualLayout === "stacked" || r.dualLayout === "split" ? r.dualLayout : undefined,
    countdownSec: Number.isInteger(r.countdownSec) ? r.countdownSec : undefined,
    countdownUntil: clockTime(optionalText(r.countdownUntil))
      ? (r.countdownUntil as string)
      : undefined,
    media,
    background: readBackground(r.background),
    credit: optionalText(r.credit),
    style: readTextStyle(r.style),
  });
}

function readTimer(value: unknown): StageTimer {
  const r = record(value);
  if (!r) return stoppedTimer();
  const startedAt = finite(r.startedAt, NaN);
  const running = r.running === true && Number.isFinite(startedAt);
  return {
    running,
    startedAt: running ? startedAt : null,
    elapsedMs: Math.max(0, finite(r.elapsedMs, 0)),
  };
}

function readSummary(value: unknown): SlideSummary | undefined {
  const r = record(value);
  if (!r || typeof r.id !== "string") return undefined;
  return {
    id: r.id,
    label: text(r.label),
    section: isSection(r.section) ? r.section : "blank",
    excerpt: text(r.excerpt),
  };
}

function readItem(value: unknown): ItemSummary | null {
  const r = record(value);
  if (!r || typeof r.id !== "string") return null;
  const slides = Array.isArray(r.slides) ? r.slides.map(readSummary) : [];
  return compact<ItemSummary>({
    id: r.id,
    title: text(r.title),
    slides: slides.filter((s): s is SlideSummary => s !== undefined),
    music: readSongMusic(r.music),
  });
}

/** A cued slide's or background's name as the room writes it; longer is a wrong record. */
const CUE_CAPTION_MAX_CHARS = 200;

// A cue of the wrong shape reads as nothing waiting; the preview step itself stays.
function readCue(value: unknown): PreviewCue | null {
  const f = record(value);
  if (!f) return null;
  const caption = text(f.caption).slice(0, CUE_CAPTION_MAX_CHARS);
  if (typeof f.itemId === "string" && Number.isInteger(f.index) && (f.index as number) >= 0)
    return { itemId: f.itemId, index: f.index as number, caption };
  const background = readBackground(f.background);
  return background ? { background, caption } : null;
}

function readPreview(value: unknown): PreviewInfo | undefined {
  const f = record(value);
  return f ? { cued: readCue(f.cued) } : undefined;
}

function readSpeakerLength(value: unknown): number | undefined {
  return typeof value === "number" &&
    Number.isInteger(value) &&
    value > 0 &&
    value <= SPEAKER_LENGTH_MAX_MS
    ? value
    : undefined;
}

/**
 * The `LiveState` an untrusted record describes, or undefined when it is not a record at all.
 * A missing stamp counts as 0, so such a record never beats one that has a stamp.
 */
export function readLiveState(value: unknown): LiveState | undefined {
  const r = record(value);
  if (!r) return undefined;
  const d = defaultLiveState(0);
  const stage = record(r.stage) ?? {};
  const brand = record(r.brand) ?? {};
  return {
    // Fields a record may lack, left out rather than undefined.
    ...compact<Partial<LiveState>>({
      languages: readLanguages(r.languages),
      plan: optionalText(r.plan)?.slice(0, PLAN_NAME_MAX_CHARS) || undefined,
      preview: readPreview(r.preview),
    }),
    program: readSlide(r.program),
    next: readSlide(r.next),
    programAt: finite(r.programAt, d.programAt),
    blackout: bool(r.blackout, d.blackout),
    logo: bool(r.logo, d.logo),
    dualLook: bool(r.dualLook, d.dualLook),
    transition: readTransition(r.transition, d.transition),
    background: readBackground(r.background) ?? defaultBackground(),
    item: readItem(r.item),
    index: Number.isInteger(r.index) ? (r.index as number) : d.index,
    stage: compact<LiveState["stage"]>({
      message: text(stage.message),
      timer: readTimer(stage.timer),
      chords: stage.chords === true ? true : undefined,
      speakerLengthMs: readSpeakerLength(stage.speakerLengthMs),
    }),
    brand: { name: text(brand.name, d.brand.name), tagline: text(brand.tagline, d.brand.tagline) },
    updatedAt: finite(r.updatedAt, 0),
  };
}
