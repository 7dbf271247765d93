import { describe, expect, it } from "vitest";
import { defaultLiveState, type LiveState, type Slide } from "../../sync/liveState";
import { welcomeStep, type WelcomeStep } from "./welcomeStep";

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
const newer = (patch: Partial<LiveState>): LiveState => ({ ...own, ...patch, updatedAt: 2_000 });

describe("welcomeStep", () => {
  it.each<{ note: string; authored: boolean; kept: LiveState | null; expected: WelcomeStep }>([
    {
      note: "a relay holding nothing gets the room's record again",
      authored: false,
      kept: null,
      expected: { step: "resend" },
    },
    {
      note: "a room that just started takes what is on air, even older than its start-up record",
      authored: false,
      kept: { ...own, updatedAt: 10 },
      expected: { step: "adopt", live: { ...own, updatedAt: 10 } },
    },
    {
      note: "a room with a record of its own keeps it when the kept one is not newer",
      authored: true,
      kept: { ...own, blackout: true },
      expected: { step: "resend" },
    },
    {
      note: "what the relay applied while the room was away (a clear, blackout, message) is taken",
      authored: true,
      kept: newer({ program: null, blackout: true, stage: { message: "Fin", timer: running } }),
      expected: {
        step: "adopt",
        live: newer({ program: null, blackout: true, stage: { message: "Fin", timer: running } }),
      },
    },
    {
      note: "an empty record without item is a relay started again: the show's program stays",
      authored: true,
      kept: newer({ program: null, item: null, index: -1, blackout: true, transition: "cut" }),
      expected: {
        step: "carry",
        patch: { blackout: true, logo: false, stage: own.stage },
      },
    },
  ])("$note", ({ authored, kept, expected }) => {
    expect(welcomeStep(own, authored, kept)).toEqual(expected);
  });
});
