// What a slide card's footer names: its own label, else its section's French label.
import { sectionLabels, type Slide } from "../../sync/liveState";

export function slideCaption(slide: Pick<Slide, "label" | "section">): string {
  return slide.label || sectionLabels[slide.section];
}
