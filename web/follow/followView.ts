// What the follow page shows of a live state: the words on air, in the version(s) the reader
// chose, and the sentence its live region reads out. No DOM here.
import type { LiveState, Slide, SlideText } from "../sync/liveState";

/** Which version of a two-version slide the reader follows. */
export type FollowLanguage = "first" | "second" | "both";
export const followLanguages: readonly FollowLanguage[] = ["first", "second", "both"];

export type FollowBlock = { lines: string[]; reference?: string; version?: string };

export type FollowView = {
  /** Changes exactly when a new slide (or none) is on air: what the live region announces. */
  key: string;
  blocks: FollowBlock[];
  /** Codes of the two versions when the slide has a second one, for the language choice. */
  versions?: readonly [string, string];
};

const FIRST_VERSION_FALLBACK = "1";
const SECOND_VERSION_FALLBACK = "2";

function nonEmpty(lines: readonly string[]): string[] {
  return lines.map((line) => line.trim()).filter((line) => line !== "");
}

function block(text: SlideText, heading: string[] = []): FollowBlock {
  const b: FollowBlock = { lines: [...heading, ...nonEmpty(text.lines)] };
  if (text.reference) b.reference = text.reference;
  if (text.version) b.version = text.version;
  return b;
}

function headingOf(slide: Slide): string[] {
  return slide.title?.trim() ? [slide.title.trim()] : [];
}

/**
 * The words to show. Blackout and the logo screen hide them here too: the operator hid the
 * projector on purpose, and the phones must not carry on showing what it just covered.
 */
export function followView(state: LiveState, language: FollowLanguage): FollowView {
  const slide = state.program;
  if (!slide || state.blackout || state.logo) return { key: "", blocks: [] };
  const key = slide.id;
  if (slide.kind === "countdown") return { key, blocks: [{ lines: headingOf(slide) }] };
  const first = block(slide.text, headingOf(slide));
  const second = slide.secondary && block(slide.secondary);
  if (!second || second.lines.length === 0) return { key, blocks: [first] };
  const versions = [
    first.version ?? FIRST_VERSION_FALLBACK,
    second.version ?? SECOND_VERSION_FALLBACK,
  ] as const;
  const blocks =
    language === "first" ? [first] : language === "second" ? [second] : [first, second];
  return { key, blocks, versions };
}

/** The live region's sentence: each block's reference, then its words. */
export function announcement(view: FollowView): string {
  return view.blocks
    .map((b) => [b.reference, ...b.lines].filter(Boolean).join("\n"))
    .filter(Boolean)
    .join("\n\n");
}
