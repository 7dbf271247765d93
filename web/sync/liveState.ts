// The record of what is on air, and the rules every page applies to it.

export const sections = [
  "verse",
  "chorus",
  "prechorus",
  "bridge",
  "tag",
  "intro",
  "outro",
  "scripture",
  "announcement",
  "countdown",
  "blank",
] as const;
export type Section = (typeof sections)[number];

export const slideKinds = ["song", "scripture", "announcement", "countdown", "media"] as const;
export type SlideKind = (typeof slideKinds)[number];

export const transitions = ["fade", "slide", "zoom", "cut"] as const;
export type Transition = (typeof transitions)[number];

export type DualLayout = "split" | "stacked";

/** A chord over a lyric line: the line's index and the character it sits over. */
export type SlideChord = { line: number; at: number; chord: string };

export type SlideText = {
  lines: string[];
  /** For musicians only: the stage display shows them, the projected pages never do. */
  chords?: SlideChord[];
  /** Human reference of a scripture passage, in the language of its version. */
  reference?: string;
  /** Bible version code, such as "LSG". */
  version?: string;
};

export type Background =
  | { type: "preset"; id: string }
  | { type: "color"; color: string }
  | { type: "image"; url: string; dim?: number }
  | { type: "video"; url: string; dim?: number };

/** How a picture or video slide meets the stage: whole and letterboxed, or covering it. */
export const mediaFits = ["fit", "fill"] as const;
export type MediaFit = (typeof mediaFits)[number];

/** The picture or video a "media" slide shows in place of text. */
export type SlideMedia = { type: "image" | "video"; url: string; fit: MediaFit };

export type Slide = {
  id: string;
  kind: SlideKind;
  section: Section;
  label: string;
  title?: string;
  text: SlideText;
  secondary?: SlideText;
  dualLayout?: DualLayout;
  countdownSec?: number;
  /** A countdown to this local clock time ("HH:MM") rather than of `countdownSec`. */
  countdownUntil?: string;
  /** Present exactly on "media" slides. */
  media?: SlideMedia;
  background?: Background;
  /** A song's credits, on the slides the room's setting names: a small line at the foot. */
  credit?: string;
  /** Its item's text style; absent for the usual one. */
  style?: TextStyle;
};

export type TextAlign = "center" | "left" | "right";
export type TextPosition = "center" | "lowerThird";
/** Font size steps either way of the usual size. */
export const TEXT_SIZE_STEP_MAX = 2;

/** How a song's or an announcement's text sits on the stage; each field absent is the usual. */
export type TextStyle = {
  /** -2 to 2, never 0. */
  sizeStep?: number;
  /** Never "center". */
  align?: TextAlign;
  /** Never "center". */
  position?: TextPosition;
};

export type StageTimer = {
  running: boolean;
  /** Start of the current run, ms since the epoch; null exactly when not running. */
  startedAt: number | null;
  /** Milliseconds accumulated by earlier runs. */
  elapsedMs: number;
};

export type TimerAction = "start" | "stop" | "reset";

export type SlideSummary = { id: string; label: string; section: Section; excerpt: string };
export type ItemSummary = {
  id: string;
  title: string;
  slides: SlideSummary[];
  /** A song's key, transpose and capo, for the stage displays and the remote. */
  music?: SongMusic;
};

/** How the band plays the song on air: its key as written, a move in semitones and a capo. */
export type SongMusic = {
  /** As the file writes it: "G", "Em", "Bb". */
  key?: string;
  /** Semitones, -11 to 11; absent for none. */
  transpose?: number;
  /** Fret of the capo; absent for none. */
  capo?: number;
  /** "german" where the song writes H for B and B for B flat. */
  notation?: "german";
};

export type StageInfo = {
  message: string;
  timer: StageTimer;
  /** Musicians' mode: stage displays show the chords above the lyrics. Absent means off. */
  chords?: boolean;
  /** The speaker's allotted time: the stage timer then counts down from it. Absent means a
   * plain stopwatch. */
  speakerLengthMs?: number;
};
export type Brand = { name: string; tagline: string };

/** Which text of a two-language slide an output shows: the first, the second, or both. */
export const languageChoices = ["primary", "secondary", "both"] as const;
export type LanguageChoice = (typeof languageChoices)[number];

/** What waits in the room's preview to go on air next: a slide of an item, or a background. */
export type PreviewCue =
  { itemId: string; index: number; caption: string } | { background: Background; caption: string };

/** The room's "Aperçu" step, present while a click prepares a slide instead of sending it. */
export type PreviewInfo = {
  /** What Enter (or "Envoyer") sends; null while nothing waits. */
  cued: PreviewCue | null;
};

export type LiveState = {
  program: Slide | null;
  next: Slide | null;
  programAt: number;
  blackout: boolean;
  logo: boolean;
  dualLook: boolean;
  transition: Transition;
  background: Background;
  item: ItemSummary | null;
  index: number;
  stage: StageInfo;
  brand: Brand;
  /** Per output kind ("main", "stream"…); an output not named shows both. */
  languages?: Partial<Record<string, LanguageChoice>>;
  /** The name of the control room's current service plan, shown on the remotes. */
  plan?: string;
  /** Absent: a click on a slide sends it on air at once. */
  preview?: PreviewInfo;
  updatedAt: number;
};

/** Input limits the control room cuts to. */
export const BRAND_NAME_MAX_CHARS = 60;
export const BRAND_TAGLINE_MAX_CHARS = 80;
export const STAGE_MESSAGE_MAX_CHARS = 280;
/** Longest service plan name kept. */
export const PLAN_NAME_MAX_CHARS = 80;
/** Longest speaker's countdown: a whole service. */
export const SPEAKER_LENGTH_MAX_MS = 4 * 60 * 60_000;

/** Veil opacity over an image or video background that carries no `dim`. */
export const DEFAULT_BACKGROUND_DIM = 0.35;
const DEFAULT_PRESET_ID = "aurora";

export const sectionLabels: Readonly<Record<Section, string>> = {
  verse: "Couplet",
  chorus: "Refrain",
  prechorus: "Pré-refrain",
  bridge: "Pont",
  tag: "Tag",
  intro: "Intro",
  outro: "Final",
  scripture: "Verset",
  announcement: "Annonce",
  countdown: "Compte à rebours",
  blank: "Vide",
};

// Colours are always referred to through their variables (defined in the shell's style sheet).
export const sectionColors: Readonly<Record<Section, string>> = Object.fromEntries(
  sections.map((s) => [s, `var(--color-sec-${s})`]),
) as Record<Section, string>;

export function isSection(value: unknown): value is Section {
  return typeof value === "string" && (sections as readonly string[]).includes(value);
}

export function stoppedTimer(): StageTimer {
  return { running: false, startedAt: null, elapsedMs: 0 };
}

export function defaultBackground(): Background {
  return { type: "preset", id: DEFAULT_PRESET_ID };
}

export function defaultLiveState(now: number = Date.now()): LiveState {
  return {
    program: null,
    next: null,
    programAt: 0,
    blackout: false,
    logo: false,
    dualLook: true,
    transition: "fade",
    background: defaultBackground(),
    item: null,
    index: -1,
    stage: { message: "", timer: stoppedTimer() },
    brand: { name: "TaveluneLive", tagline: "Bienvenue" },
    updatedAt: now,
  };
}

/**
 * The speaker's length in ms for a length in minutes (rounded to whole minutes, capped at
 * `SPEAKER_LENGTH_MAX_MS`), or undefined when it turns the countdown off (0, negative or not a
 * number). The relay applies the same rule to a remote's command.
 */
export function speakerLengthMs(minutes: number | null): number | undefined {
  const whole = Math.round(minutes ?? 0);
  if (!(whole > 0)) return undefined;
  return Math.min(whole * 60_000, SPEAKER_LENGTH_MAX_MS);
}

export function timerElapsedMs(timer: StageTimer, now: number = Date.now()): number {
  if (timer.running && timer.startedAt !== null) return timer.elapsedMs + (now - timer.startedAt);
  return timer.elapsedMs;
}

/** A message as the newest-wins rule sees it: only its kind and whether it carries a state. */
export type IncomingRecord = { type: string; state?: LiveState | null };

/**
 * Newest wins: the state a reading page shows after `message` arrives. A "welcome" always
 * replaces (the relay may have restarted with an older record); a "state" replaces when its
 * stamp is not older; anything without a state changes nothing.
 */
export function acceptIncoming(shown: LiveState, message: IncomingRecord): LiveState {
  const incoming = message.state;
  if (!incoming) return shown;
  if (message.type === "welcome") return incoming;
  if (message.type === "state" && incoming.updatedAt >= shown.updatedAt) return incoming;
  return shown;
}

/** Two backgrounds are the same background when their JSON texts are identical. */
export function sameBackground(a: Background | undefined, b: Background | undefined): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

/** The label a slide is shown with: its own, else its section's. */
export function slideLabel(slide: Pick<Slide, "label" | "section">): string {
  return slide.label || sectionLabels[slide.section];
}
