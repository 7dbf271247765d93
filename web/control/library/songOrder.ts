// A song's singing order, read from and written back to its slides. The slides stay the one
// record every screen and export follows; the order is the run of sections they make, and the
// sections left out of it are kept aside so they can be sung again.

import { slideLabel, type Section, type Slide } from "../../sync/liveState";
import { comparisonKey, stripPartSuffix } from "./parseSongText";
import type { Item } from "./records";

/** One section of the song: what a chip names, and the slides it puts on screen. */
export type SongPart = {
  /** Tells apart two sections of one label whose words differ. */
  key: string;
  label: string;
  section: Section;
  slides: Slide[];
};

export type SongOrder = {
  /** Every section once, in the order first sung (those left out last). */
  parts: SongPart[];
  /** Keys of `parts` in singing order; a key may come back (a refrain after every verse). */
  order: string[];
};

const partNumbers = / \((\d+)\/(\d+)\)$/;

/**
 * The slides cut into sung sections: a section split over slides ("Couplet 1 (1/2)", "(2/2)")
 * is one, and a slide without a part number is a section of its own, so a refrain sung twice
 * in a row stays two.
 */
export function runsOf<S extends Pick<Slide, "label">>(slides: readonly S[]): S[][] {
  const runs: S[][] = [];
  let open: S[] | undefined;
  for (const slide of slides) {
    const part = partNumbers.exec(slide.label);
    const label = stripPartSuffix(slide.label);
    const continues =
      open !== undefined &&
      part !== null &&
      Number(part[1]) > 1 &&
      stripPartSuffix(open[open.length - 1].label) === label;
    if (continues) open!.push(slide);
    else runs.push((open = [slide]));
    if (!part || part[1] === part[2]) open = undefined;
  }
  return runs;
}

function wordsKey(run: readonly Slide[]): string {
  return run.map((s) => comparisonKey(s.text.lines)).join("\n");
}

/** The song's sections and the order its slides sing them in. */
export function songOrderOf(item: Pick<Item, "slides" | "unsung">): SongOrder {
  const parts: SongPart[] = [];
  const order: string[] = [];
  // Label → the words of each section of that label met so far, in order.
  const variants = new Map<string, string[]>();
  const keyOf = (run: Slide[]): string => {
    const label = stripPartSuffix(slideLabel(run[0]));
    const words = wordsKey(run);
    const seen = variants.get(label) ?? [];
    variants.set(label, seen);
    let n = seen.indexOf(words);
    const known = n >= 0;
    if (!known) n = seen.push(words) - 1;
    const key = n === 0 ? label : `${label}\u0000${n + 1}`;
    if (!known)
      parts.push({
        key,
        label: n === 0 ? label : `${label} (variante ${n + 1})`,
        section: run[0].section,
        slides: run,
      });
    return key;
  };
  for (const run of runsOf(item.slides)) order.push(keyOf(run));
  for (const run of runsOf(item.unsung ?? [])) keyOf(run);
  return { parts, order };
}

/**
 * The slides of the song sung in `order` (keys of its parts; unknown keys are skipped), and the
 * sections left out kept aside. A slide keeps its id where it is sung as often as before; a
 * section sung once more gets new ids, so every slide of the item stays its own.
 */
export function withSongOrder(
  item: Item,
  order: readonly string[],
  makeId: () => string,
): Pick<Item, "slides" | "unsung"> {
  const { parts, order: before } = songOrderOf(item);
  const byKey = new Map(parts.map((p) => [p.key, p]));
  // The ids each occurrence had, per section, to hand back in the same turn.
  const idsOf = new Map<string, string[][]>();
  const runs = runsOf(item.slides);
  before.forEach((key, i) => {
    const list = idsOf.get(key) ?? [];
    list.push(runs[i].map((s) => s.id));
    idsOf.set(key, list);
  });
  const taken = new Map<string, number>();
  const slides: Slide[] = [];
  for (const key of order) {
    const part = byKey.get(key);
    if (!part) continue;
    const turn = taken.get(key) ?? 0;
    taken.set(key, turn + 1);
    const ids = idsOf.get(key)?.[turn];
    part.slides.forEach((slide, i) => slides.push({ ...slide, id: ids?.[i] ?? makeId() }));
  }
  const unsung = parts.filter((p) => !taken.has(p.key)).flatMap((p) => p.slides);
  return unsung.length ? { slides, unsung } : { slides };
}

/** The order with the entry at `from` moved to `to`; the same order when either is out of range. */
export function moveInOrder(order: readonly string[], from: number, to: number): string[] {
  const moved = [...order];
  const inRange = (p: number) => Number.isInteger(p) && p >= 0 && p < order.length;
  if (!inRange(from) || !inRange(to) || from === to) return moved;
  const [key] = moved.splice(from, 1);
  moved.splice(to, 0, key);
  return moved;
}
