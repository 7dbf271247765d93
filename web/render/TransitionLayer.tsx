// A full-stage layer that plays a transition whenever its key changes: the new layer enters
// while the old one leaves, overlapping.
import {
  AnimatePresence,
  domAnimation,
  LazyMotion,
  m,
  type Variants,
  useIsPresent,
} from "framer-motion";
import { memo, useLayoutEffect, useMemo, useRef, type ReactNode } from "react";
import { fill } from "./layers";
import { STAGE_EASE, transitionSpec, type SoftFocus } from "./transitions";

type LayerMotion = { layer: Variants; sharp: Variants; soft: Variants; focus?: SoftFocus };

// Variant names: children of the layer follow its enter, settle and leave.
const ENTER = "enter";
const SETTLE = "settle";
const LEAVE = "leave";

function layerMotion(name: string): LayerMotion {
  const spec = transitionSpec(name);
  const timing = { duration: spec.durationS, ease: STAGE_EASE };
  return {
    layer: {
      [ENTER]: spec.enter,
      [SETTLE]: { ...spec.settle, transition: timing },
      [LEAVE]: { ...spec.leave, transition: timing },
    },
    // The sharp content and its blurred copy cross-fade: blurred while away, sharp on air.
    sharp: {
      [ENTER]: { opacity: 0 },
      [SETTLE]: { opacity: 1, transition: timing },
      [LEAVE]: { opacity: 0, transition: timing },
    },
    soft: {
      [ENTER]: { opacity: 1 },
      [SETTLE]: { opacity: 0, transition: timing },
      [LEAVE]: { opacity: 1, transition: timing },
    },
    focus: spec.soft,
  };
}

/**
 * A blurred copy of the sharp content beside it. Blurring the stage while the blur changes makes
 * the compositor filter the whole stage on every frame, which drawn in software is too slow for
 * 30 frames a second; a copy blurred once is painted once, and only its opacity moves. The copy
 * sits in a closed shadow root, out of the page's text and queries.
 */
function SoftCopy({ focus, variants }: { focus: SoftFocus; variants: Variants }) {
  const host = useRef<HTMLDivElement>(null);
  const root = useRef<ShadowRoot | null>(null);
  const present = useIsPresent();
  // Copied as the layer enters, and again as it leaves: its content may have changed meanwhile.
  useLayoutEffect(() => {
    const el = host.current;
    const sharp = el?.parentElement?.previousElementSibling;
    if (!el || !sharp) return;
    root.current ??= el.attachShadow({ mode: "closed" });
    root.current.replaceChildren(...Array.from(sharp.childNodes, (n) => n.cloneNode(true)));
  }, [present]);
  const blur = present ? focus.enterBlur : focus.leaveBlur;
  return (
    <m.div aria-hidden style={{ ...fill, pointerEvents: "none" }} variants={variants}>
      {/* Not moving itself, so the browser paints the filter once rather than every frame. */}
      <div ref={host} data-soft-copy="" style={{ ...fill, filter: `blur(${blur}px)` }} />
    </m.div>
  );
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
        <m.div
          key={layerKey}
          data-layer={layerKey}
          style={fill}
          variants={motion.layer}
          initial={ENTER}
          animate={SETTLE}
          exit={LEAVE}
        >
          {motion.focus ? (
            <>
              <m.div style={fill} variants={motion.sharp}>
                {children}
              </m.div>
              <SoftCopy focus={motion.focus} variants={motion.soft} />
            </>
          ) : (
            children
          )}
        </m.div>
      </AnimatePresence>
    </LazyMotion>
  );
});
