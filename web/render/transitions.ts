// The four slide transitions as motion targets: where an entering layer starts, where it
// settles, where a leaving layer goes, and how long it takes.
import type { Transition } from "../sync/liveState";

export type MotionTarget = {
  opacity: number;
  x?: number;
  scale?: number;
};

/**
 * A soft focus while entering and leaving: the layer cross-fades with a copy of itself blurred
 * by this many stage units, sharp once settled.
 */
export type SoftFocus = { enterBlur: number; leaveBlur: number };

export type TransitionSpec = {
  enter: MotionTarget;
  settle: MotionTarget;
  leave: MotionTarget;
  durationS: number;
  soft?: SoftFocus;
};

/** Every timed transition eases with this cubic Bézier curve. */
export const STAGE_EASE: [number, number, number, number] = [0.22, 1, 0.36, 1];
export const TRANSITION_SECONDS = 0.55;
/** How far, in stage units, a sliding layer travels. */
const SLIDE_SHIFT = 120;

export const transitionSpecs: Readonly<Record<Transition, TransitionSpec>> = {
  fade: {
    enter: { opacity: 0 },
    settle: { opacity: 1 },
    leave: { opacity: 0 },
    durationS: TRANSITION_SECONDS,
  },
  slide: {
    enter: { opacity: 0, x: SLIDE_SHIFT },
    settle: { opacity: 1, x: 0 },
    leave: { opacity: 0, x: -SLIDE_SHIFT },
    durationS: TRANSITION_SECONDS,
  },
  zoom: {
    enter: { opacity: 0, scale: 1.06 },
    settle: { opacity: 1, scale: 1 },
    leave: { opacity: 0, scale: 0.97 },
    durationS: TRANSITION_SECONDS,
    soft: { enterBlur: 8, leaveBlur: 6 },
  },
  cut: {
    enter: { opacity: 1 },
    settle: { opacity: 1 },
    leave: { opacity: 0 },
    durationS: 0,
  },
};

/** A name outside the table gives no animation: the same as a cut. */
export function transitionSpec(name: string): TransitionSpec {
  return Object.hasOwn(transitionSpecs, name)
    ? transitionSpecs[name as Transition]
    : transitionSpecs.cut;
}
