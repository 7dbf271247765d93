// Bundled by themeSteps.mjs and run in Chromium: paints a lively theme's drift frame after frame,
// at a steady 30 frames a second and at the page's own cadence, and measures how much the picture
// changes from one drawn frame to the next.
import { msUntilVisibleMove } from "../../web/render/themeCadence";
import {
  paintTheme,
  THEME_CANVAS_HEIGHT as H,
  THEME_CANVAS_WIDTH as W,
  themeSprites,
} from "../../web/render/themePainter";
import { themes } from "../../web/render/themes";

/** The page draws at the animation frame after its wait: up to one 60 Hz frame later. */
const FRAME_DELAY_MS = 8;
/** Share of the colour values allowed to change more than the step printed. */
const OUTLIERS = 0.001;

export type StepFigures = { fps: number; step: number; largest: number };

/** The change exceeded by at most `OUTLIERS` of the colour values, and the largest, in levels. */
function stepOf(
  a: Uint8ClampedArray,
  b: Uint8ClampedArray,
): { step: number; largest: number } {
  const counts = new Array<number>(256).fill(0);
  for (let i = 0; i < a.length; i++)
    if ((i & 3) !== 3) counts[Math.abs(a[i] - b[i])]++;
  const allowed = ((a.length * 3) / 4) * OUTLIERS;
  let above = 0;
  let step = 0;
  let largest = 0;
  for (let level = 255; level >= 0; level--) {
    if (counts[level] > 0 && largest === 0) largest = level;
    above += counts[level];
    if (above > allowed) {
      step = level;
      break;
    }
  }
  return { step, largest };
}

function drift(
  themeId: string,
  spanMs: number,
  nextWait: (ms: number) => number,
): StepFigures {
  const sprites = themeSprites(
    themes.find((t) => t.id === themeId) ?? themes[0],
  );
  const a = new OffscreenCanvas(W, H).getContext("2d", { alpha: false })!;
  const b = new OffscreenCanvas(W, H).getContext("2d", { alpha: false })!;
  paintTheme(a, sprites, 0);
  let before = a.getImageData(0, 0, W, H).data;
  let frames = 0;
  let step = 0;
  let largest = 0;
  for (let ms = nextWait(0); ms < spanMs; ms += nextWait(ms)) {
    paintTheme(b, sprites, ms);
    const after = b.getImageData(0, 0, W, H).data;
    const s = stepOf(before, after);
    step = Math.max(step, s.step);
    largest = Math.max(largest, s.largest);
    before = after;
    frames++;
  }
  return { fps: frames / (spanMs / 1000), step, largest };
}

export function themeSteps(themeId: string, spanMs: number) {
  return {
    steady: drift(themeId, spanMs, () => 1000 / 30),
    cadence: drift(
      themeId,
      spanMs,
      (ms) => msUntilVisibleMove(ms) + FRAME_DELAY_MS,
    ),
  };
}
