// The fixed logical stage every projected layout is drawn on, and how it fits a window.

export const STAGE_WIDTH = 1920;
export const STAGE_HEIGHT = 1080;

/** Uniform scale and top-left offset, in window pixels, of the stage inside a window. */
export type StageFit = { scale: number; x: number; y: number };

/** Contains and centres the stage in a `width` × `height` window. */
export function fitStage(width: number, height: number): StageFit {
  const scale = Math.min(width / STAGE_WIDTH, height / STAGE_HEIGHT);
  return {
    scale,
    x: (width - STAGE_WIDTH * scale) / 2,
    y: (height - STAGE_HEIGHT * scale) / 2,
  };
}
