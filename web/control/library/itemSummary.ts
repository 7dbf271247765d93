import type { ItemSummary } from "../../sync/liveState";
import { slideSummary } from "../../sync/slideSummary";
import type { Item } from "./records";

/** The live item as remotes and the stage display list it. */
export function summarizeItem(item: Item): ItemSummary {
  const summary: ItemSummary = {
    id: item.id,
    title: item.title,
    slides: item.slides.map(slideSummary),
  };
  if (item.music) summary.music = { ...item.music };
  return summary;
}
