// Paints a lively theme's frame into a small canvas that the page scales up to the stage: the
// blobs are so blurred that one canvas pixel per four stage units loses nothing (neighbours differ
// by less than one level), and one small opaque picture per frame is what a machine without
// graphics acceleration can afford.
import { STAGE_HEIGHT, STAGE_WIDTH } from "./stage";
import { blobPoseAt } from "./themeDrift";
import {
  BLOB_BLUR,
  BLOB_FADE_STOP,
  BLOB_OPACITY,
  blobPlacements,
  VIGNETTE_CLEAR_STOP,
  VIGNETTE_EDGE_ALPHA,
  type Theme,
} from "./themes";

/** Canvas pixels per stage unit: 480 × 270 for the whole stage. */
export const THEME_CANVAS_SCALE = 1 / 4;
export const THEME_CANVAS_WIDTH = STAGE_WIDTH * THEME_CANVAS_SCALE;
export const THEME_CANVAS_HEIGHT = STAGE_HEIGHT * THEME_CANVAS_SCALE;
/** Room around a blob's disc for its blur to fade out, in blur radii. */
const BLUR_MARGIN = 3;

type Canvas = HTMLCanvasElement | OffscreenCanvas;
type Context = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

/** The pictures a theme's frames are made of, drawn once: each blob blurred, and the vignette. */
export type ThemeSprites = {
  theme: Theme;
  blobs: Canvas[];
  vignette: Canvas;
};

function newCanvas(width: number, height: number): Canvas {
  const w = Math.ceil(width);
  const h = Math.ceil(height);
  if (typeof OffscreenCanvas !== "undefined") return new OffscreenCanvas(w, h);
  const c = document.createElement("canvas");
  c.width = w;
  c.height = h;
  return c;
}

const context = (c: Canvas) => c.getContext("2d") as Context;

/** A blob: a disc of its colour fading to transparent, blurred, with room for the blur. */
function blobSprite(colour: string, diameter: number): Canvas {
  const s = THEME_CANVAS_SCALE;
  const r = (diameter / 2) * s;
  const margin = BLOB_BLUR * BLUR_MARGIN * s;
  const canvas = newCanvas(2 * (r + margin), 2 * (r + margin));
  const g = context(canvas);
  const c = canvas.width / 2;
  const gradient = g.createRadialGradient(c, c, 0, c, c, r);
  gradient.addColorStop(0, colour);
  // The same colour at zero alpha: a canvas gradient blends unpremultiplied, and "transparent"
  // (black) would darken the fade.
  gradient.addColorStop(parseFloat(BLOB_FADE_STOP) / 100, `${colour}00`);
  g.filter = `blur(${BLOB_BLUR * s}px)`;
  g.fillStyle = gradient;
  g.beginPath();
  g.arc(c, c, r, 0, 2 * Math.PI);
  g.fill();
  return canvas;
}

/** The vignette: an ellipse of the stage's proportions through its corners, dark at the edge. */
function vignetteSprite(): Canvas {
  const canvas = newCanvas(THEME_CANVAS_WIDTH, THEME_CANVAS_HEIGHT);
  const g = context(canvas);
  const w = canvas.width;
  const h = canvas.height;
  const rx = (w / 2) * Math.SQRT2;
  g.translate(w / 2, h / 2);
  g.scale(1, h / w);
  const gradient = g.createRadialGradient(0, 0, 0, 0, 0, rx);
  gradient.addColorStop(VIGNETTE_CLEAR_STOP, "rgb(0 0 0 / 0)");
  gradient.addColorStop(1, `rgb(0 0 0 / ${VIGNETTE_EDGE_ALPHA})`);
  g.fillStyle = gradient;
  g.fillRect(-rx, -rx, 2 * rx, 2 * rx);
  return canvas;
}

export function themeSprites(theme: Theme): ThemeSprites {
  return {
    theme,
    blobs: blobPlacements.map((p, i) => blobSprite(theme.blobs[i], p.diameter)),
    vignette: vignetteSprite(),
  };
}

/** The theme's whole frame at `ms` of its drift, into a canvas of the theme canvas's size. */
export function paintTheme(g: Context, sprites: ThemeSprites, ms: number) {
  const s = THEME_CANVAS_SCALE;
  g.globalAlpha = 1;
  g.fillStyle = sprites.theme.base;
  g.fillRect(0, 0, THEME_CANVAS_WIDTH, THEME_CANVAS_HEIGHT);
  g.globalAlpha = BLOB_OPACITY;
  blobPlacements.forEach((placement, i) => {
    const pose = blobPoseAt(placement, ms);
    const sprite = sprites.blobs[i];
    // The sprite holds the disc and its blur margin; both grow with the blob's scale.
    const size = sprite.width * (pose.diameter / placement.diameter);
    g.drawImage(sprite, pose.cx * s - size / 2, pose.cy * s - size / 2, size, size);
  });
  g.globalAlpha = 1;
  g.drawImage(sprites.vignette, 0, 0);
}
