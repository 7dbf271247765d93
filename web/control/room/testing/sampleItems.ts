// Small items for the room's table tests.
import type { Slide } from "../../../sync/liveState";
import type { Item, ItemKind } from "../../library/records";

export function slide(lines: string[], extra: Partial<Slide> = {}): Slide {
  return {
    id: `s-${lines.join("|")}`,
    kind: "song",
    section: "verse",
    label: "",
    text: { lines },
    ...extra,
  };
}

export function item(
  id: string,
  title: string,
  slides: Slide[] = [],
  kind: ItemKind = "song",
): Item {
  return { id, kind, title, slides, createdAt: 0, updatedAt: 0 };
}
