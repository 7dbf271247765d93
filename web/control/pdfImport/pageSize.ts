// The size a document page is drawn at: as large as fits the 1920 × 1080 stage, so that a slide
// of it is as sharp as the projector shows and no larger than it needs to be.

export const STAGE_WIDTH_PX = 1920;
export const STAGE_HEIGHT_PX = 1080;

export type PageSize = { width: number; height: number; scale: number };

/** `width` × `height` in the document's own units (points), scaled to fit the stage. */
export function pageSizeOnStage(width: number, height: number): PageSize {
  if (!(width > 0) || !(height > 0))
    return { width: STAGE_WIDTH_PX, height: STAGE_HEIGHT_PX, scale: 1 };
  const scale = Math.min(STAGE_WIDTH_PX / width, STAGE_HEIGHT_PX / height);
  return {
    width: Math.max(1, Math.min(STAGE_WIDTH_PX, Math.round(width * scale))),
    height: Math.max(1, Math.min(STAGE_HEIGHT_PX, Math.round(height * scale))),
    scale,
  };
}
