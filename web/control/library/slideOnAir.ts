// A slide of an item as the screens get it: the item's background where the slide has none of
// its own, the item's text style, and a song's credit line on the slides the room's setting
// names.

import type { Slide } from "../../sync/liveState";
import type { Item } from "./records";
import { creditLine, creditOnSlide, type CreditPrefs } from "./songCredits";

/** The kinds whose text an item's style places: songs and announcements. */
export function styled(item: Pick<Item, "kind">): boolean {
  return item.kind === "song" || item.kind === "announcement";
}

export function slideOnAir(item: Item, index: number, prefs: CreditPrefs): Slide {
  const { background: own, ...slide } = item.slides[index];
  const background = own ?? item.background;
  const shown: Slide = background ? { ...slide, background } : slide;
  if (item.style && styled(item)) shown.style = item.style;
  if (item.kind !== "song" || !creditOnSlide(prefs.placement, index, item.slides.length))
    return shown;
  const credit = creditLine(item.credits, prefs.licence);
  return credit ? { ...shown, credit } : shown;
}
