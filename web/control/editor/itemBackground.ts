// The item-wide background choice: one preset theme for the item and all its slides, or none
// (the show-wide background).
import type { Item } from "../library/records";

/** The picker's value: the item's preset theme, else "" ("Fond global"). */
export function itemBackgroundValue(item: Pick<Item, "background">): string {
  return item.background?.type === "preset" ? item.background.id : "";
}

/** The item with `themeId` as its background ("" for none) and no slide background left. */
export function withItemBackground(item: Item, themeId: string): Item {
  const slides = item.slides.map((slide) => {
    const copy = { ...slide };
    delete copy.background;
    return copy;
  });
  const next: Item = { ...item, slides };
  if (themeId === "") delete next.background;
  else next.background = { type: "preset", id: themeId };
  return next;
}
