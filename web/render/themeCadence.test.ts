import { describe, expect, it } from "vitest";
import {
  blobPosesAt,
  largestMove,
  LOOK_AHEAD_STEP_MS,
  MAX_WAIT_MS,
  msUntilVisibleMove,
  VISIBLE_MOVE,
} from "./themeCadence";

describe("largestMove", () => {
  const still = [{ cx: 100, cy: 100, diameter: 400 }];
  it.each([
    { to: [{ cx: 103, cy: 104, diameter: 400 }], move: 5, note: "a shift" },
    { to: [{ cx: 100, cy: 100, diameter: 406 }], move: 3, note: "growth moves the edge by half" },
    { to: [{ cx: 103, cy: 104, diameter: 394 }], move: 8, note: "both add up" },
  ])("$note", ({ to, move }) => {
    expect(largestMove(still, to)).toBeCloseTo(move, 9);
  });

  it("is the farthest-moving blob's", () => {
    const from = blobPosesAt(0);
    const to = from.map((p, i) => (i === 2 ? { ...p, cx: p.cx + 7 } : { ...p, cx: p.cx + 1 }));
    expect(largestMove(from, to)).toBeCloseTo(7, 9);
  });
});

describe("msUntilVisibleMove", () => {
  // The drift's whole cycle: 48 s and 76 s back and forth.
  const CYCLE_MS = 912_000;

  it("draws each frame once a blob has moved enough, and never much later, over a whole cycle", () => {
    let frames = 0;
    let most = 0;
    for (let ms = 0; ms < CYCLE_MS; frames++) {
      const wait = msUntilVisibleMove(ms);
      const move = largestMove(blobPosesAt(ms), blobPosesAt(ms + wait));
      if (wait < MAX_WAIT_MS) expect(move).toBeGreaterThanOrEqual(VISIBLE_MOVE);
      // One look-ahead step earlier the move was still short of it.
      if (wait > LOOK_AHEAD_STEP_MS)
        expect(
          largestMove(blobPosesAt(ms), blobPosesAt(ms + wait - LOOK_AHEAD_STEP_MS)),
        ).toBeLessThan(VISIBLE_MOVE);
      most = Math.max(most, move);
      ms += wait;
    }
    // A picture that jumps would show: no frame is drawn past twice the visible move.
    expect(most).toBeLessThan(2 * VISIBLE_MOVE);
    // The point of it: far fewer frames than a steady 30 a second.
    expect(frames / (CYCLE_MS / 1000)).toBeLessThan(15);
  });
});
