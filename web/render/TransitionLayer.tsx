// A full-stage layer that plays a transition whenever its key changes: the new layer enters
// while the old one leaves, overlapping.
import {
  AnimatePresence,
  domAnimation,
  LazyMotion,
  m,
  type TargetAndTransition,
} from "framer-motion";
import { memo, useMemo, type ReactNode } from "react";
import { fill } from "./layers";
import { STAGE_EASE, transitionSpec } from "./transitions";

type LayerMotion = {
  initial: TargetAndTransition;
  animate: TargetAndTransition;
  exit: TargetAndTransition;
};

function layerMotion(name: string): LayerMotion {
  const spec = transitionSpec(name);
  const timing = { duration: spec.durationS, ease: STAGE_EASE };
  // A settled zoom layer drops its filter so it composites like any other layer.
  const settledFilter = spec.settle.filter ? { transitionEnd: { filter: "none" } } : {};
  return {
    initial: spec.enter,
    animate: { ...spec.settle, transition: timing, ...settledFilter },
    exit: { ...spec.leave, transition: timing },
  };
}

// Memoised: the page clock re-renders compositions every tick, and a layer whose key, motion
// and content are unchanged must not touch the DOM.
export const TransitionLayer = memo(function TransitionLayer({
  layerKey,
  transition,
  children,
}: {
  layerKey: string;
  transition: string;
  children: ReactNode;
}) {
  const motion = useMemo(() => layerMotion(transition), [transition]);
  return (
    <LazyMotion features={domAnimation}>
      {/* The first layer enters too: AnimatePresence plays `initial` on mount. */}
      <AnimatePresence>
        <m.div key={layerKey} data-layer={layerKey} style={fill} {...motion}>
          {children}
        </m.div>
      </AnimatePresence>
    </LazyMotion>
  );
});
