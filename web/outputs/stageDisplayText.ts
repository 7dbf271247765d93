// The texts of the stage display, from the state and the page clock.
import type { LiveState, Slide, StageTimer } from "../sync/liveState";
import { timerElapsedMs } from "../sync/liveState";
import { countdownRemaining, formatMinSec } from "../render/countdown";

const clockFormat = new Intl.DateTimeFormat("fr-FR", { hour: "2-digit", minute: "2-digit" });

/** Local time of `now` as two-digit hours and minutes. */
export function stageClock(now: number): string {
  return clockFormat.format(now);
}

/** Elapsed whole seconds of the stage timer as minutes and seconds. */
export function stageElapsed(timer: StageTimer, now: number): string {
  return formatMinSec(Math.floor(timerElapsedMs(timer, now) / 1000));
}

function titleAndLines(slide: Slide): string[] {
  // A picture has no words: the stage names it ("Page 3", "Image") so the speaker knows where
  // the projector is.
  if (slide.kind === "media") return [slide.label];
  return [slide.title ?? "", ...slide.text.lines].filter((part) => part !== "");
}

/** The big text: a countdown's caption and time left, or the slide's title and lines. */
export function stageCurrentText(
  state: Pick<LiveState, "program" | "programAt">,
  now: number,
): string {
  const { program, programAt } = state;
  if (!program) return "";
  if (program.kind === "countdown") {
    return `${program.title ?? ""} ${formatMinSec(countdownRemaining(program, now, programAt))}`;
  }
  return titleAndLines(program).join("\n");
}

function secondLines(slide: Slide | null): string[] {
  if (!slide || slide.kind === "countdown") return [];
  return (slide.secondary?.lines ?? []).filter((line) => line.trim() !== "");
}

/**
 * The second language shown under the big text: a song's or passage's second text when the stage's
 * language choice keeps it (the state is already in the stage's language), blank lines left out.
 */
export function stageSecondLines(state: Pick<LiveState, "program">): string[] {
  return secondLines(state.program);
}

/** The next slide's second language on one line, when the stage shows it; else undefined. */
export function stageNextSecondText(next: Slide | null): string | undefined {
  return secondLines(next).join(" / ") || undefined;
}

/** The next slide on one line, or "—". */
export function stageNextText(next: Slide | null): string {
  return next ? titleAndLines(next).join(" / ") || "—" : "—";
}
