// Edits from an item's editor: kept in the library, and on the screens at once when on air.

import { afterEach, describe, expect, it, vi } from "vitest";
import { runRoomAction } from "../actions/roomActions";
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

  it("keeps the slide on air when another turn of it shares its id", async () => {
    // Older records may hold a repeated refrain twice under one id.
    const twice = item("t", 0, {
      slides: [
        slide("v1", { label: "Couplet 1" }),
        slide("r", { label: "Refrain", section: "chorus" }),
        slide("v2", { label: "Couplet 2" }),
        slide("r", { label: "Refrain", section: "chorus" }),
      ],
    });
    const room = await openRoom({ items: [twice], programme: ["t"] });
    room.state().goLive("t", 3);
    await room.state().saveItem({ ...room.state().items.t, title: "Renommé" });
    expect(onAir(room)).toBe("t@3:r");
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

describe("setItemStyle", () => {
  it("puts the style on air at once on the same slide, keeps it, and drops it back to the usual", async () => {
    const notice = item("a", 2, { kind: "announcement" });
    const room = await openRoom({ items: [notice], programme: ["a"] });
    const s = room.state;
    s().goLive("a", 1);
    const before = room.sync.last!.program!;
    await s().setItemStyle("a", { sizeStep: 2, align: "left" });
    await s().setItemStyle("a", { position: "lowerThird" });
    const style = { sizeStep: 2, align: "left", position: "lowerThird" };
    expect(room.sync.last?.program).toMatchObject({ id: before.id, style });
    expect(room.sync.last?.next).toBeNull();
    expect((await room.db.item("a"))?.style).toEqual(style);

    await s().setItemStyle("a", { sizeStep: 0, align: "center", position: "center" });
    expect(s().items.a.style).toBeUndefined();
    expect(room.sync.last?.program?.style).toBeUndefined();
  });

  it("refuses what is out of range or has no text style", async () => {
    const passage = item("p", 1, { kind: "scripture" });
    const room = await openRoom({ items: [passage, hymn], programme: ["p", "h"] });
    expect(await room.state().setItemStyle("p", { sizeStep: 1 })).toBe(false);
    await room.state().setItemStyle("h", { sizeStep: 7, align: "justify" as "left" });
    expect(room.state().items.h.style).toBeUndefined();
  });
});

describe("text style from the palette", () => {
  it("steps the selected item's size within its range, and warns on an item without a style", async () => {
    const notice = item("a", 1, { kind: "announcement" });
    const passage = item("p", 1, { kind: "scripture" });
    const room = await openRoom({ items: [notice, passage], programme: ["a", "p"] });
    const s = room.state;
    s().select("a");
    for (let i = 0; i < 3; i++) {
      runRoomAction(s(), "textBigger");
      await vi.waitFor(() => expect(s().items.a.style?.sizeStep).toBe(Math.min(i + 1, 2)));
    }
    runRoomAction(s(), "textLowerThird");
    await vi.waitFor(() => expect(s().items.a.style?.position).toBe("lowerThird"));
    s().select("p");
    runRoomAction(s(), "textSmaller");
    expect(s().toast?.tone).toBe("warn");
    expect(s().items.p.style).toBeUndefined();
  });
});
