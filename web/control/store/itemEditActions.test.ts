// Edits from an item's editor: kept in the library, and on the screens at once when on air.

import { afterEach, describe, expect, it } from "vitest";
import { closeRooms, item, onAir, openRoom, slide } from "./testing/openRoom";

afterEach(closeRooms);

const hymn = item("h", 0, {
  slides: [
    slide("v1", { label: "Couplet 1" }),
    slide("r", { label: "Refrain", section: "chorus" }),
    slide("v2", { label: "Couplet 2" }),
  ],
});

describe("setSongOrder", () => {
  it("keeps the new order with the song and the slide on air on air", async () => {
    const room = await openRoom({ items: [hymn], programme: ["h"] });
    const s = room.state;
    s().goLive("h", 2);
    expect(await s().setSongOrder("h", ["Couplet 2", "Refrain", "Couplet 1", "Refrain"])).toBe(
      true,
    );
    const labels = s().items.h.slides.map((x) => x.label);
    expect(labels).toEqual(["Couplet 2", "Refrain", "Couplet 1", "Refrain"]);
    // Couplet 2 moved to the front: the screens still show it, and → follows the new order.
    expect(onAir(room)).toBe("h@0:v2");
    expect(room.sync.last?.next?.label).toBe("Refrain");
    expect(room.sync.last?.item?.slides.map((x) => x.label)).toEqual(labels);
    expect((await room.db.item("h"))?.slides.map((x) => x.label)).toEqual(labels);
  });

  it("keeps a section taken out through a reload", async () => {
    const room = await openRoom({ items: [hymn], programme: ["h"] });
    await room.state().setSongOrder("h", ["Couplet 1", "Couplet 2"]);
    const again = await openRoom({ indexedDB: room.indexedDB });
    expect(again.state().items.h.unsung?.map((x) => x.label)).toEqual(["Refrain"]);
  });

  it("leaves items that are not songs alone", async () => {
    const notice = item("a", 2, { kind: "announcement" });
    const room = await openRoom({ items: [notice], programme: ["a"] });
    expect(await room.state().setSongOrder("a", [])).toBe(false);
    expect(room.state().items.a.slides).toHaveLength(2);
  });
});
