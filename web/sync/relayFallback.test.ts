import { describe, expect, it } from "vitest";
import { defaultLiveState, type LiveState, type Slide } from "./liveState";
import { keptFallbackPatch } from "./relayFallback";

const slide: Slide = {
  id: "s1",
  kind: "song",
  section: "verse",
  label: "Couplet 1",
  text: { lines: ["Grâce infinie"] },
};
const item = { id: "song", title: "Grâce infinie", slides: [] };
const own: LiveState = { ...defaultLiveState(1_000), program: slide, item, index: 0 };
const running = { running: true, startedAt: 1_500, elapsedMs: 0 };

describe("keptFallbackPatch", () => {
  it("keeps the own record when the kept one is not newer, or absent", () => {
    expect(keptFallbackPatch(own, null)).toBeUndefined();
    expect(keptFallbackPatch(own, { ...own, blackout: true })).toBeUndefined();
    expect(keptFallbackPatch(own, { ...own, blackout: true, updatedAt: 999 })).toBeUndefined();
  });

  it.each<{ note: string; kept: Partial<LiveState>; expected: Partial<LiveState> }>([
    {
      note: "blackout, logo, message and timer are taken from the kept state",
      kept: { blackout: true, logo: true, stage: { message: "Fin", timer: running } },
      expected: { blackout: true, logo: true, stage: { message: "Fin", timer: running } },
    },
    {
      note: "a clear keeps the item and empties the program",
      kept: { program: null, next: null, index: -1 },
      expected: { program: null, next: null, index: -1 },
    },
    {
      note: "an empty program with no item is a restarted relay, not a clear",
      kept: { program: null, item: null, index: -1, blackout: true },
      expected: { blackout: true },
    },
    {
      note: "what the relay never changes stays the control room's",
      kept: { transition: "cut", dualLook: false, brand: { name: "X", tagline: "Y" } },
      expected: {},
    },
  ])("$note", ({ kept, expected }) => {
    const patch = keptFallbackPatch(own, { ...own, ...kept, updatedAt: 2_000 });
    expect({ ...own, ...patch }).toEqual({ ...own, ...expected });
  });
});
