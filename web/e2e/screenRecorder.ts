// Watches what a screen shows, frame by frame, for tests where nothing on it may change: every
// animation frame and every change of the page's tree notes the text on screen, and the
// recorder keeps each value that differs from the one before.
import type { Page } from "@playwright/test";

export type ScreenKind = "main" | "stage";

type Recording = { seen: string[]; frames: number };
type RecorderWindow = Window & { screenRecording?: Recording; screenRead?: () => string };

/** Installs the recorder; call before the page loads. */
export async function recordScreen(page: Page, kind: ScreenKind): Promise<void> {
  await page.addInitScript((kind: ScreenKind) => {
    const w = window as RecorderWindow;
    const squash = (text: string | null | undefined) => (text ?? "").replace(/\s+/g, " ").trim();
    // The projection's newest content layer (an exiting one may linger), or the stage's text.
    w.screenRead =
      kind === "main"
        ? () =>
            squash(
              [
                ...document.querySelectorAll(
                  '[data-composition="main"] > [data-layer]:not([data-layer^="{"])',
                ),
              ].at(-1)?.textContent,
            )
        : () => squash(document.querySelector("[data-stage-current]")?.textContent);
    const recording: Recording = { seen: [], frames: 0 };
    w.screenRecording = recording;
    const note = () => {
      const shown = w.screenRead!();
      if (recording.seen.at(-1) !== shown) recording.seen.push(shown);
    };
    const frame = () => {
      recording.frames += 1;
      note();
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    new MutationObserver(note).observe(document, {
      childList: true,
      subtree: true,
      characterData: true,
    });
  }, kind);
}

/** Starts a fresh recording from what the screen shows now, and returns it. */
export function restartRecording(page: Page): Promise<string> {
  return page.evaluate(() => {
    const w = window as RecorderWindow;
    const shown = w.screenRead!();
    w.screenRecording = Object.assign(w.screenRecording!, { seen: [shown], frames: 0 });
    return shown;
  });
}

/** What the screen showed since the recording started, each change once, and the frame count. */
export function recording(page: Page): Promise<Recording> {
  return page.evaluate(() => {
    const { seen, frames } = (window as RecorderWindow).screenRecording!;
    return { seen: [...seen], frames };
  });
}
