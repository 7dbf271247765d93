// When a lively theme needs drawing again. The blobs drift a few stage units a second under a
// 40-unit blur: a frame is drawn once some blob has moved far enough to change the picture, not
// at a fixed rate. Each drawn frame then differs from the last by about one colour level, as
// consecutive frames at 30 a second do, for a fraction of their cost in software compositing.
import { blobPoseAt, type BlobPose } from "./themeDrift";
import { blobPlacements } from "./themes";

/**
 * Stage units an edge of some blob must move before the next frame: the fastest blob covers it
 * in 65 ms, the drift as a whole about 6 times a second; 99.9 % of the pixels then change by at
 * most two levels between drawn frames (one at 30 frames a second), under a grain of several.
 */
export const VISIBLE_MOVE = 2.5;
/** How finely the wait is looked ahead: one 30 Hz frame. */
export const LOOK_AHEAD_STEP_MS = 1000 / 30;
/** Longest wait between two frames, whatever the drift (its turning points are slow). */
export const MAX_WAIT_MS = 1000;

export function blobPosesAt(ms: number): BlobPose[] {
  return blobPlacements.map((p) => blobPoseAt(p, ms));
}

/** How far, in stage units, the farthest-moving edge of any blob lies between two poses. */
export function largestMove(from: readonly BlobPose[], to: readonly BlobPose[]): number {
  let most = 0;
  from.forEach((a, i) => {
    const b = to[i];
    // The centre's shift plus the growth of the radius: how far the edge facing the move goes.
    const move = Math.hypot(b.cx - a.cx, b.cy - a.cy) + Math.abs(b.diameter - a.diameter) / 2;
    most = Math.max(most, move);
  });
  return most;
}

/**
 * Milliseconds after `ms` (the moment of the frame just drawn) when some blob will have moved
 * `VISIBLE_MOVE` from where that frame drew it; looked ahead by `LOOK_AHEAD_STEP_MS`.
 */
export function msUntilVisibleMove(ms: number): number {
  const drawn = blobPosesAt(ms);
  for (let wait = LOOK_AHEAD_STEP_MS; wait < MAX_WAIT_MS; wait += LOOK_AHEAD_STEP_MS)
    if (largestMove(drawn, blobPosesAt(ms + wait)) >= VISIBLE_MOVE) return wait;
  return MAX_WAIT_MS;
}
