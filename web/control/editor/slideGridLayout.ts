// The slide grid's columns: as many cards of at least 230 px as fit, 16 px apart, sharing the
// width. Computed from the grid's width so every thumbnail knows its scale before it is drawn.
import { STAGE_WIDTH } from "../../render/stage";

const CARD_MIN_WIDTH_PX = 230;
export const CARD_GAP_PX = 16;

export type GridLayout = { columns: number; cardWidth: number; thumbScale: number };

export function slideGridLayout(width: number): GridLayout {
  const usable = Math.max(0, width);
  const columns = Math.max(
    1,
    Math.floor((usable + CARD_GAP_PX) / (CARD_MIN_WIDTH_PX + CARD_GAP_PX)),
  );
  const cardWidth = Math.max(0, (usable - CARD_GAP_PX * (columns - 1)) / columns);
  return { columns, cardWidth, thumbScale: cardWidth / STAGE_WIDTH };
}
