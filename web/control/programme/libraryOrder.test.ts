import { describe, expect, it } from "vitest";
import { LIVE_SCRIPTURE_ID, type Item } from "../library/records";
import { item, slide } from "../room/testing/sampleItems";
import { orderLibrary, sortLibrary } from "./libraryOrder";

const library: Record<string, Item> = Object.fromEntries(
  [
    item("a", "A toi la gloire"),
    item("e", "Écoute ton Dieu"),
    item("m", "Mon Dieu, plus près de toi"),
    item("z", "Zachée"),
    item(LIVE_SCRIPTURE_ID, "Jean 3:16 · LSG", [], "scripture"),
  ].map((i) => [i.id, i]),
);

type Library = Record<string, Item>;
const put = (lib: Library, ...items: Item[]): Library => ({
  ...lib,
  ...Object.fromEntries(items.map((i) => [i.id, i])),
});
const without = (lib: Library, id: string): Library =>
  Object.fromEntries(Object.entries(lib).filter(([key]) => key !== id));
const retitled = (id: string, title: string) => ({ ...library[id], title });

describe("library order carried from one library to the next", () => {
  it.each([
    { note: "a new item in the middle", next: put(library, item("n", "Mon âme exalte")) },
    { note: "a new item first", next: put(library, item("n", "À la croix")) },
    { note: "a new item last", next: put(library, item("n", "Zion")) },
    { note: "a title changed moves its item", next: put(library, retitled("a", "Ta grâce")) },
    {
      note: "an edit that keeps the title keeps the place, with the new record",
      next: put(library, { ...library.m, slides: [slide(["Plus près de toi"])] }),
    },
    { note: "a deleted item", next: without(library, "e") },
    {
      note: "equal titles stand by id, whichever came first",
      next: put(library, item("b", "Zachée"), item("0", "Zachée")),
    },
    {
      note: "the transient scripture item is never listed",
      next: put(without(library, LIVE_SCRIPTURE_ID), item(LIVE_SCRIPTURE_ID, "Psaume 23 · LSG")),
    },
    { note: "everything deleted", next: {} },
    {
      note: "more changes than are worth placing one by one",
      next: put(
        {},
        ...Array.from({ length: 100 }, (_, i) => item(`n${i}`, `Cantique ${(i * 37) % 100}`)),
      ),
    },
  ])("$note", ({ next }) => {
    const carried = orderLibrary(next, orderLibrary(library));
    expect(carried.sorted).toEqual(sortLibrary(next));
    expect(carried.items).toBe(next);
  });

  it("keeps its order over a run of saves and deletes, as sorting each library would", () => {
    let lib: Library = library;
    let order = orderLibrary(lib);
    const steps: ((l: Library) => Library)[] = [
      (l) => put(l, item("p", "Pierre vivante")),
      (l) => put(l, { ...l.p, title: "Amazing grace" }),
      (l) => without(l, "z"),
      (l) => put(l, item("q", "amazing grace")),
      (l) => put(l, { ...l.q, title: "Écoute ton Dieu" }),
      (l) => without(l, "p"),
    ];
    for (const step of steps) {
      lib = step(lib);
      order = orderLibrary(lib, order);
      expect(order.sorted).toEqual(sortLibrary(lib));
    }
  });

  it("gives back the same order for the same library", () => {
    const order = orderLibrary(library);
    expect(orderLibrary(library, order)).toBe(order);
  });
});
