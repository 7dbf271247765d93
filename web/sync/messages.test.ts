import { describe, expect, it } from "vitest";
import { defaultLiveState } from "./liveState";
import { parseFrame, parseMessage } from "./messages";
import { readLiveState } from "./readLiveState";

const state = defaultLiveState(1_000);

describe("parseMessage", () => {
  it.each([
    {
      note: "hello with a key",
      input: { type: "hello", role: "remote", key: "r_x" },
      expected: { type: "hello", role: "remote", key: "r_x" },
    },
    {
      note: "hello with an unknown role",
      input: { type: "hello", role: "view" },
      expected: undefined,
    },
    {
      note: "welcome before any state",
      input: { type: "welcome", controlConnected: false, clients: 1, state: null },
      expected: { type: "welcome", controlConnected: false, clients: 1, state: null },
    },
    {
      note: "welcome with missing figures",
      input: { type: "welcome", state },
      expected: { type: "welcome", controlConnected: false, clients: 0, state },
    },
    {
      note: "presence",
      input: { type: "presence", controlConnected: true, clients: 4 },
      expected: { type: "presence", controlConnected: true, clients: 4 },
    },
    {
      note: "presence telling a control room it is on standby",
      input: { type: "presence", controlConnected: true, clients: 4, active: false },
      expected: { type: "presence", controlConnected: true, clients: 4, active: false },
    },
    {
      note: "welcome with an active field that is not a boolean",
      input: { type: "welcome", controlConnected: true, clients: 0, active: "yes", state: null },
      expected: { type: "welcome", controlConnected: true, clients: 0, state: null },
    },
    { note: "take over", input: { type: "takeOver", x: 1 }, expected: { type: "takeOver" } },
    { note: "state", input: { type: "state", state }, expected: { type: "state", state } },
    { note: "state without a record", input: { type: "state" }, expected: undefined },
    {
      note: "command",
      input: { type: "command", command: { type: "logo", on: true } },
      expected: { type: "command", command: { type: "logo", on: true } },
    },
    {
      note: "command failing its check",
      input: { type: "command", command: { type: "logo", on: 1 } },
      expected: undefined,
    },
    { note: "unknown type", input: { type: "ping" }, expected: undefined },
    { note: "no type", input: { state }, expected: undefined },
  ])("$note", ({ input, expected }) => {
    expect(parseMessage(input)).toEqual(expected);
    expect(parseFrame(JSON.stringify(input))).toEqual(expected);
  });

  it.each(["", "{", "null", "[]", '"state"'])("drops the frame %j", (frame) => {
    expect(parseFrame(frame)).toBeUndefined();
  });
});

describe("readLiveState", () => {
  it("keeps a well-formed record as it is", () => {
    const full = {
      ...defaultLiveState(5),
      program: {
        id: "p",
        kind: "scripture",
        section: "scripture",
        label: "Jean 3:16",
        text: { lines: ["Car Dieu a tant aimé le monde"], reference: "Jean 3:16", version: "LSG" },
        secondary: { lines: ["For God so loved"], reference: "John 3:16", version: "KJV" },
        dualLayout: "stacked",
        background: { type: "video", url: "/media/v.mp4", dim: 0.2 },
      },
      next: {
        id: "c",
        kind: "countdown",
        section: "countdown",
        label: "5:00",
        title: "Début",
        text: { lines: [] },
        countdownSec: 300,
      },
      item: {
        id: "i",
        title: "Culte",
        slides: [{ id: "p", label: "Jean 3:16", section: "scripture", excerpt: "Car Dieu" }],
      },
      index: 0,
      programAt: 4,
      stage: { message: "Plus fort", timer: { running: true, startedAt: 3, elapsedMs: 10 } },
    };
    expect(readLiveState(JSON.parse(JSON.stringify(full)))).toEqual(full);
  });

  it("keeps a song's chords, its music and the musicians' mode, and repairs them", () => {
    const full = {
      ...defaultLiveState(5),
      program: {
        id: "p",
        kind: "song",
        section: "verse",
        label: "Couplet 1",
        text: { lines: ["Amazing grace"], chords: [{ line: 0, at: 8, chord: "C" }] },
      },
      item: { id: "i", title: "Grâce", slides: [], music: { key: "G", transpose: -2, capo: 3 } },
      stage: { ...defaultLiveState(5).stage, chords: true, speakerLengthMs: 600_000 },
    };
    expect(readLiveState(JSON.parse(JSON.stringify(full)))).toEqual(full);
    const odd = readLiveState({
      ...full,
      program: {
        ...full.program,
        text: { lines: ["a"], chords: [{ line: 3, at: 0, chord: "C" }] },
      },
      item: { ...full.item, music: { key: 7, transpose: "2", capo: 40 } },
      stage: { ...full.stage, chords: "yes", speakerLengthMs: -1 },
    });
    expect(odd?.program?.text).toEqual({ lines: ["a"] });
    expect(odd?.item).not.toHaveProperty("music");
    expect(odd?.stage).not.toHaveProperty("chords");
    expect(odd?.stage).not.toHaveProperty("speakerLengthMs");
  });

  it("repairs fields of the wrong shape instead of passing them on", () => {
    const repaired = readLiveState({
      program: { id: "x", kind: "song", section: "hook", label: 3, text: { lines: ["a", 2, "b"] } },
      next: { id: "y", kind: "song" },
      blackout: "yes",
      transition: "spin",
      background: { type: "image" },
      item: { id: "i", slides: [{ id: "s" }, "junk"] },
      index: 1.5,
      stage: { timer: { running: true, startedAt: null, elapsedMs: -4 } },
      brand: { name: 7 },
    });
    expect(repaired).toEqual({
      ...defaultLiveState(0),
      program: { id: "x", kind: "song", section: "blank", label: "", text: { lines: ["a", "b"] } },
      transition: "cut",
      item: { id: "i", title: "", slides: [{ id: "s", label: "", section: "blank", excerpt: "" }] },
    });
  });

  it.each([
    [undefined, "fade"],
    [4, "fade"],
    ["zoom", "zoom"],
    ["spin", "cut"],
  ])("reads transition %s as %s", (transition, expected) => {
    expect(readLiveState({ transition })?.transition).toBe(expected);
  });

  it("reads a record without a stamp as stamped 0 and anything else as absent", () => {
    expect(readLiveState({})?.updatedAt).toBe(0);
    expect(readLiveState(null)).toBeUndefined();
    expect(readLiveState([state])).toBeUndefined();
  });
});

const DAWN = { type: "preset", id: "dawn" } as const;

describe("readLiveState: the room's preview", () => {
  it.each([
    { note: "absent", preview: undefined, read: undefined },
    { note: "nothing waits", preview: { cued: null }, read: { cued: null } },
    {
      note: "a slide",
      preview: { cued: { itemId: "a", index: 1, caption: "Refrain" } },
      read: { cued: { itemId: "a", index: 1, caption: "Refrain" } },
    },
    {
      note: "a background",
      preview: { cued: { background: DAWN, caption: "Aube" } },
      read: { cued: { background: DAWN, caption: "Aube" } },
    },
    {
      note: "a negative index",
      preview: { cued: { itemId: "a", index: -1 } },
      read: { cued: null },
    },
    { note: "a cue of no shape", preview: { cued: 7 }, read: { cued: null } },
    {
      note: "a caption of the wrong type",
      preview: { cued: { itemId: "a", index: 0, caption: 3 } },
      read: { cued: { itemId: "a", index: 0, caption: "" } },
    },
    { note: "not a record", preview: "yes", read: undefined },
  ])("$note", ({ preview, read }) => {
    const state = readLiveState({ updatedAt: 1, preview });
    expect(state?.preview).toEqual(read);
  });
});
