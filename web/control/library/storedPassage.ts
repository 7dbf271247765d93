// A passage saved a second time (from the Bible tab, or the transient item shown live) is the
// library entry that already holds it, rather than another "Jean 3:16-18 · LSG + KJV".
import type { Item } from "./records";

const content = (item: Item) => JSON.stringify(item.slides.map(({ id: _id, ...slide }) => slide));

/** The stored scripture item with the same title and slides as `candidate`, ids aside. */
export function storedPassage(library: Iterable<Item>, candidate: Item): Item | undefined {
  if (candidate.kind !== "scripture") return undefined;
  const wanted = content(candidate);
  for (const item of library)
    if (item.kind === "scripture" && item.title === candidate.title && content(item) === wanted)
      return item;
  return undefined;
}
