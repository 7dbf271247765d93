// Songs' credits on the screens: on the slides the setting names, with the church's licence.

import { afterEach, describe, expect, it } from "vitest";
import { closeRooms, item, openRoom } from "./testing/openRoom";

afterEach(closeRooms);

const credited = item("s", 3, { credits: { authors: [{ name: "John Newton" }], ccli: "22025" } });
const plain = item("p", 2);

describe("credits on air", () => {
  it("puts the line on the song's first slide by default, and only on songs with credits", async () => {
    const room = await openRoom({ items: [credited, plain], programme: ["s", "p"] });
    const s = room.state;
    const creditsOf = (id: string, count: number) =>
      Array.from({ length: count }, (_, i) => {
        s().goLive(id, i);
        return room.sync.last?.program?.credit;
      });
    expect(creditsOf("s", 3)).toEqual(["John Newton · CCLI 22025", undefined, undefined]);
    expect(creditsOf("p", 2)).toEqual([undefined, undefined]);
  });

  it("follows the setting at once, keeps it and the licence through a reload", async () => {
    const room = await openRoom({ items: [credited], programme: ["s"] });
    const s = room.state;
    s().goLive("s", 2);
    const before = room.sync.last!;
    expect(before.program?.credit).toBeUndefined();
    s().setCreditPrefs({ placement: "last", licence: " 1234567 " });
    // The same slide again, now with its line: the screens change it in place.
    expect(room.sync.last?.program?.id).toBe(before.program?.id);
    expect(room.sync.last?.program?.credit).toBe(
      "John Newton · CCLI 22025 · Licence CCLI n° 1234567",
    );
    s().goLive("s", 1);
    expect(room.sync.last?.next?.credit).toBe("John Newton · CCLI 22025 · Licence CCLI n° 1234567");
    s().setCreditPrefs({ placement: "none" });
    expect(room.sync.last?.next?.credit).toBeUndefined();

    await new Promise((r) => setTimeout(r, 0));
    const again = await openRoom({ indexedDB: room.indexedDB });
    expect(again.state().creditPrefs).toEqual({ placement: "none", licence: "1234567" });
  });
});
