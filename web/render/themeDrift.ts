// Where a lively theme's blob stands at a given moment of its drift: one key-frame motion in
// fractions of the blob's own size, eased in and out, running forwards then backwards forever.
import type { BlobPlacement } from "./themes";

type DriftKey = { at: number; x: number; y: number; scale: number };

/** Translation in fractions of the blob's diameter; the scale is about its centre. */
const DRIFT_KEYS: readonly DriftKey[] = [
  { at: 0, x: -0.06, y: -0.04, scale: 1 },
  { at: 0.5, x: 0.05, y: 0.06, scale: 1.12 },
  { at: 1, x: -0.03, y: 0.08, scale: 1.04 },
];

/** The control points of the ease-in-out curve, applied between each pair of key frames. */
const EASE_X1 = 0.42;
const EASE_X2 = 0.58;

/** y of the cubic Bézier (0, 0), (x1, 0), (x2, 1), (1, 1) at the x given, found by bisection. */
export function easeInOut(x: number): number {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const bezier = (t: number, p1: number, p2: number) =>
    3 * (1 - t) * (1 - t) * t * p1 + 3 * (1 - t) * t * t * p2 + t * t * t;
  let lo = 0;
  let hi = 1;
  for (let i = 0; i < 30; i++) {
    const mid = (lo + hi) / 2;
    if (bezier(mid, EASE_X1, EASE_X2) < x) lo = mid;
    else hi = mid;
  }
  const t = (lo + hi) / 2;
  return bezier(t, 0, 1);
}

/** Progress through the key frames (0 to 1) at `ms`, with the alternating direction applied. */
export function driftProgress(placement: BlobPlacement, ms: number): number {
  const period = placement.driftSeconds * 1000;
  const t = ((ms % (2 * period)) + 2 * period) % (2 * period);
  const forwards = t < period === (placement.direction === "alternate");
  const p = (t % period) / period;
  return forwards ? p : 1 - p;
}

export type BlobPose = {
  /** Centre of the blob on the stage, in stage units. */
  cx: number;
  cy: number;
  /** Its diameter after scaling, in stage units. */
  diameter: number;
};

/** The blob's centre and size on the stage at `ms` of its drift. */
export function blobPoseAt(placement: BlobPlacement, ms: number): BlobPose {
  const p = driftProgress(placement, ms);
  const i = p < DRIFT_KEYS[1].at ? 0 : 1;
  const [a, b] = [DRIFT_KEYS[i], DRIFT_KEYS[i + 1]];
  const k = easeInOut((p - a.at) / (b.at - a.at));
  const mix = (u: number, v: number) => u + (v - u) * k;
  const d = placement.diameter;
  return {
    cx: placement.left + d / 2 + mix(a.x, b.x) * d,
    cy: placement.top + d / 2 + mix(a.y, b.y) * d,
    diameter: d * mix(a.scale, b.scale),
  };
}
