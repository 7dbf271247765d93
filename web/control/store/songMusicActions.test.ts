// The band's controls: the stage displays' chords switch, and the live song's transpose and capo,
// from the room and from a remote's commands.

import { afterEach, describe, expect, it, vi } from "vitest";
import { parseMessage } from "../../sync/messages";
import { readLiveState } from "../../sync/readLiveState";
import { closeRooms, item, openRoom, slide, type Room } from "./testing/openRoom";

afterEach(closeRooms);

const song = item("s", 2, {
  music: { key: "G", capo: 2 },
  slides: [
    slide("s0", { text: { lines: ["Amazing grace"], chords: [{ line: 0, at: 0, chord: "G" }] } }),
    slide("s1"),
  ],
});

const fromRemote = (room: Room, command: unknown) => {
  const message = parseMessage({ type: "command", command });
  if (message) room.sync.deliver(message);
};

describe("song music on air", () => {
  it("moves the live song, publishes it to every page and keeps it with the song", async () => {
    const room = await openRoom({ items: [song, item("b", 1)], programme: ["s", "b"] });
    const s = room.state;
    s().goLive("s", 0);
    s().transposeSong(2);
    fromRemote(room, { type: "transpose", by: 1 });
    expect(s().live.item?.music).toEqual({ key: "G", transpose: 3, capo: 2 });
    // What the pages read back from the wire is the same.
    expect(readLiveState(JSON.parse(JSON.stringify(room.sync.last)))?.item?.music).toEqual({
      key: "G",
      transpose: 3,
      capo: 2,
    });
    expect(room.sync.last?.program?.text.chords).toEqual([{ line: 0, at: 0, chord: "G" }]);
    fromRemote(room, { type: "capo", fret: 0 });
    s().transposeSong(-3);
    expect(s().live.item?.music).toEqual({ key: "G" });
    s().transposeSong(14);
    await vi.waitFor(async () => {
      const stored = (await room.db.allItems()).find((i) => i.id === "s");
      expect(stored?.music).toEqual({ key: "G", transpose: 2 });
    });
    // The next time it goes on air it carries its transpose.
    s().goLive("b", 0);
    s().goLive("s", 1);
    expect(s().live.item?.music).toEqual({ key: "G", transpose: 2 });
  });

  it("ignores a move with nothing on air, or one that is no whole number", async () => {
    const room = await openRoom({ items: [song], programme: ["s"] });
    const s = room.state;
    s().transposeSong(1);
    expect(room.sync.published).toHaveLength(0);
    s().goLive("s", 0);
    const before = s().live;
    for (const command of [
      { type: "transpose", by: 0.5 },
      { type: "transpose", by: "2" },
      { type: "capo", fret: 12 },
      { type: "capo", fret: -1 },
    ])
      fromRemote(room, command);
    expect(s().live).toBe(before);
  });

  it("switches the stage displays' chords, from the room and from a remote", async () => {
    const room = await openRoom({ items: [song], programme: ["s"] });
    const s = room.state;
    s().toggleStageChords();
    expect(s().live.stage.chords).toBe(true);
    fromRemote(room, { type: "stageChords", on: false });
    expect(s().live.stage).not.toHaveProperty("chords");
    fromRemote(room, { type: "stageChords" });
    expect(readLiveState(room.sync.last)?.stage.chords).toBe(true);
  });
});

describe("each output's language", () => {
  it("is kept in the live record; 'both' is not written", async () => {
    const room = await openRoom({ items: [song], programme: ["s"] });
    const s = room.state;
    s().setOutputLanguage("stream", "secondary");
    s().setOutputLanguage("main", "primary");
    expect(room.sync.last?.languages).toEqual({ stream: "secondary", main: "primary" });
    s().setOutputLanguage("stream", "both");
    s().setOutputLanguage("main", "both");
    expect(s().live.languages).toBeUndefined();
  });
});
