// The preview step: a click, a digit or a remote's tap prepares, Enter sends; the default stays
// direct, and the choice is kept between starts.

import { afterEach, describe, expect, it } from "vitest";
import type { Background } from "../../sync/liveState";
import { parseMessage } from "../../sync/messages";
import { readLiveState } from "../../sync/readLiveState";
import { LIVE_SCRIPTURE_ID, PREVIEW_SCRIPTURE_ID } from "../library/records";
import { ROOM_PREFS_SETTING } from "../library/roomPrefs";
import { closeRooms, item, onAir, openRoom, type Room } from "./testing/openRoom";

afterEach(closeRooms);

const dawn: Background = { type: "preset", id: "dawn" };

const fromRemote = (room: Room, command: unknown) => {
  const message = parseMessage({ type: "command", command });
  if (message) room.sync.deliver(message);
};

async function previewRoom() {
  const room = await openRoom({ items: [item("a", 3), item("b", 2)], programme: ["a", "b"] });
  room.state().setRoomPrefs({ previewFirst: true });
  return room;
}

describe("the preview step", () => {
  it("is off by default: a chosen slide or background goes on air at once", async () => {
    const room = await openRoom({ items: [item("a", 3)], programme: ["a"] });
    const s = room.state;
    s().chooseSlide("a", 1);
    expect(onAir(room)).toBe("a@1:a1");
    s().chooseBackground(dawn, "Aube");
    expect(s().live.background).toEqual(dawn);
    expect(s().live).not.toHaveProperty("preview");
    // Nothing waits, so there is nothing to send.
    const published = room.sync.published.length;
    s().sendPreview();
    expect(room.sync.published).toHaveLength(published);
  });

  it("prepares the slide without touching the air, then sends it with an emptied preview in one record", async () => {
    const room = await previewRoom();
    const s = room.state;
    s().goLive("a", 0);
    const onAirBefore = room.sync.last?.program;
    s().chooseSlide("b", 1);
    expect(onAir(room)).toBe("a@0:a0");
    expect(room.sync.last?.program).toEqual(onAirBefore);
    expect(s().live.preview).toEqual({
      cued: { itemId: "b", index: 1, caption: "b1 · Item b" },
    });

    const published = room.sync.published.length;
    s().sendPreview();
    expect(room.sync.published).toHaveLength(published + 1);
    expect(onAir(room)).toBe("b@1:b1");
    expect(room.sync.last).toMatchObject({ index: 1, preview: { cued: null } });
    expect(s().live.next).toBeNull();
    // The preview step stays on for the next click.
    s().chooseSlide("a", 2);
    expect(s().live.preview?.cued).toMatchObject({ itemId: "a", index: 2 });
  });

  it("prepares a background the same way; the show's background changes only when sent", async () => {
    const room = await previewRoom();
    const s = room.state;
    const before = s().live.background;
    s().chooseBackground(dawn, "Aube");
    expect(s().live.background).toEqual(before);
    expect(s().live.preview?.cued).toEqual({ background: dawn, caption: "Aube" });
    s().sendPreview();
    expect(s().live).toMatchObject({ background: dawn, preview: { cued: null } });
  });

  it("ignores slides that do not exist, and empties a preview whose slide went away", async () => {
    const room = await previewRoom();
    const s = room.state;
    for (const [id, index] of [
      ["nope", 0],
      ["a", 3],
      ["a", -1],
      ["a", 0.5],
    ] as const) {
      s().chooseSlide(id, index);
      expect(s().live.preview?.cued, `${id} ${index}`).toBeNull();
    }
    s().chooseSlide("a", 2);
    await s().saveItem(item("a", 1));
    s().sendPreview();
    expect(s().live.program).toBeNull();
    expect(s().live.preview?.cued).toBeNull();
  });

  it("prepares a passage apart from the one on air, which → keeps stepping through", async () => {
    const room = await previewRoom();
    const s = room.state;
    const passage = (id: string, title: string) => ({ ...item(id, 3), id, title });
    s().previewItem(passage(PREVIEW_SCRIPTURE_ID, "Jean 3:16-18"));
    s().chooseSlide(PREVIEW_SCRIPTURE_ID, 1);
    s().sendPreview();
    expect(s().liveItemId).toBe(LIVE_SCRIPTURE_ID);
    expect(s().live).toMatchObject({ index: 1, item: { title: "Jean 3:16-18" } });
    // Another passage prepared meanwhile leaves the live one whole.
    s().previewItem(passage(PREVIEW_SCRIPTURE_ID, "Psaumes 23"));
    s().chooseSlide(PREVIEW_SCRIPTURE_ID, 0);
    s().next();
    expect(s().live).toMatchObject({ index: 2, item: { title: "Jean 3:16-18" } });
    expect(s().live.preview?.cued).toMatchObject({
      caption: expect.stringContaining("Psaumes 23"),
    });
  });

  it("follows the same setting from the remote: a tapped slide waits, Envoyer sends it", async () => {
    const room = await previewRoom();
    const s = room.state;
    s().goLive("a", 0);
    fromRemote(room, { type: "goto", index: 2 });
    expect(onAir(room)).toBe("a@0:a0");
    // What the remote reads off the wire names the waiting slide.
    const wire = readLiveState(JSON.parse(JSON.stringify(room.sync.last)));
    expect(wire?.preview?.cued).toMatchObject({ itemId: "a", index: 2 });
    fromRemote(room, { type: "sendPreview" });
    expect(onAir(room)).toBe("a@2:a2");
    // → still steps on air directly.
    fromRemote(room, { type: "prev" });
    expect(onAir(room)).toBe("a@1:a1");
  });

  it("drops the waiting slide on demand and when the step is turned off", async () => {
    const room = await previewRoom();
    const s = room.state;
    s().chooseSlide("a", 1);
    s().dropPreview();
    expect(s().live.preview).toEqual({ cued: null });
    s().chooseSlide("a", 1);
    s().setRoomPrefs({ previewFirst: false });
    expect(room.sync.last).not.toHaveProperty("preview.cued");
    expect(readLiveState(JSON.parse(JSON.stringify(room.sync.last)))).not.toHaveProperty("preview");
    s().chooseSlide("a", 1);
    expect(onAir(room)).toBe("a@1:a1");
  });

  it("keeps the choice between starts, the Page keys' with it", async () => {
    const first = await previewRoom();
    first.state().setRoomPrefs({ pageKeys: "slide" });
    await expect
      .poll(() => first.db.getSetting(ROOM_PREFS_SETTING, null))
      .toEqual({ previewFirst: true, pageKeys: "slide" });
    const again = await openRoom({ indexedDB: first.indexedDB });
    expect(again.state().roomPrefs).toEqual({ previewFirst: true, pageKeys: "slide" });
    expect(again.state().live.preview).toEqual({ cued: null });
  });
});
