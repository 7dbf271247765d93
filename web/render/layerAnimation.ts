// Moves a layer from wherever it is now to a target with the Web Animations API. The target is
// written inline first and the animation runs from the current look to it, so once it ends (or
// if it is skipped) the element rests at the target with nothing left running.
import type { MotionTarget } from "./transitions";

export type LayerLook = { opacity: string; transform: string };

/** The inline style of a target: `x` in stage units, then `scale`, as one transform. */
export function layerLook(target: MotionTarget): LayerLook {
  const parts: string[] = [];
  if (target.x !== undefined && target.x !== 0) parts.push(`translateX(${target.x}px)`);
  if (target.scale !== undefined && target.scale !== 1) parts.push(`scale(${target.scale})`);
  return { opacity: String(target.opacity), transform: parts.join(" ") || "none" };
}

/**
 * Animates `el` to `to` over `seconds`. An animation still running on it is taken over from the
 * point it has reached, as when a slide changes again mid-transition.
 */
export function animateLayer(
  el: HTMLElement,
  to: LayerLook,
  seconds: number,
  easing: string,
): Animation | null {
  const now = getComputedStyle(el);
  const from: LayerLook = { opacity: now.opacity, transform: now.transform };
  for (const running of el.getAnimations()) running.cancel();
  el.style.opacity = to.opacity;
  el.style.transform = to.transform;
  const still = Number(from.opacity) === Number(to.opacity) && from.transform === to.transform;
  if (seconds <= 0 || still) return null;
  return el.animate([from, to], { duration: seconds * 1000, easing });
}

/** CSS form of a cubic Bézier easing given as its four control values. */
export function cubicBezier([x1, y1, x2, y2]: readonly number[]): string {
  return `cubic-bezier(${x1}, ${y1}, ${x2}, ${y2})`;
}
