// A full-stage layer that plays a transition whenever its key changes: the new layer enters
// while the old one leaves, overlapping. Driven by the Web Animations API rather than a motion
// library, which would weigh more than the rest of the output page's own code.
import {
  memo,
  useCallback,
  useLayoutEffect,
  useRef,
  useState,
  type ReactNode,
  type RefObject,
} from "react";
import { animateLayer, cubicBezier, layerLook } from "./layerAnimation";
import { fill } from "./layers";
import { STAGE_EASE, transitionSpec, type SoftFocus } from "./transitions";

const EASE = cubicBezier(STAGE_EASE);
const SHOWN = { opacity: "1", transform: "none" };
const HIDDEN = { opacity: "0", transform: "none" };

/** A layer on the stage: the one on air, or one still leaving with what it last showed. */
type Shown = { key: string; transition: string; children: ReactNode; leaving: boolean };

/**
 * The layers after a render with `key` on air: the layer on air is last (drawn on top), the
 * others leave. A leaving layer whose key comes back returns from where its motion has reached.
 */
function nextLayers(
  layers: readonly Shown[],
  key: string,
  transition: string,
  children: ReactNode,
): readonly Shown[] {
  const top = layers.at(-1);
  if (top && top.key === key && !top.leaving) {
    if (top.children === children && top.transition === transition) return layers;
    return [...layers.slice(0, -1), { ...top, children, transition }];
  }
  const others = layers
    .filter((l) => l.key !== key)
    .map((l) => (l.leaving ? l : { ...l, leaving: true }));
  return [...others, { key, transition, children, leaving: false }];
}

/**
 * A blurred copy of the sharp content beside it. Blurring the stage while the blur changes makes
 * the compositor filter the whole stage on every frame, which drawn in software is too slow for
 * 30 frames a second; a copy blurred once is painted once, and only its opacity moves. The copy
 * sits in a closed shadow root, out of the page's text and queries.
 */
function SoftCopy({
  focus,
  leaving,
  boxRef,
  root,
}: {
  focus: SoftFocus;
  leaving: boolean;
  boxRef: RefObject<HTMLDivElement | null>;
  /** The copy's shadow root, which the layer empties once it has settled. */
  root: RefObject<ShadowRoot | null>;
}) {
  const host = useRef<HTMLDivElement>(null);
  // Copied as the layer enters, and again as it leaves: its content may have changed meanwhile.
  useLayoutEffect(() => {
    const el = host.current;
    const sharp = el?.parentElement?.previousElementSibling;
    if (!el || !sharp) return;
    root.current ??= el.attachShadow({ mode: "closed" });
    root.current.replaceChildren(...Array.from(sharp.childNodes, (n) => n.cloneNode(true)));
  }, [leaving, root]);
  const blur = leaving ? focus.leaveBlur : focus.enterBlur;
  return (
    <div ref={boxRef} aria-hidden style={{ ...fill, pointerEvents: "none", opacity: 1 }}>
      {/* Not moving itself, so the browser paints the filter once rather than every frame. */}
      <div ref={host} data-soft-copy="" style={{ ...fill, filter: `blur(${blur}px)` }} />
    </div>
  );
}

const MotionLayer = memo(function MotionLayer({
  layerKey,
  transition,
  leaving,
  onGone,
  children,
}: {
  layerKey: string;
  transition: string;
  leaving: boolean;
  onGone: (key: string) => void;
  children: ReactNode;
}) {
  const spec = transitionSpec(transition);
  // Where the layer starts, fixed at mount: the animations own its style from then on.
  const [entering] = useState(() => ({ ...fill, ...layerLook(spec.enter) }));
  const layer = useRef<HTMLDivElement>(null);
  const sharp = useRef<HTMLDivElement>(null);
  const soft = useRef<HTMLDivElement>(null);
  const copy = useRef<ShadowRoot | null>(null);

  useLayoutEffect(() => {
    const el = layer.current;
    if (!el) return;
    const seconds = spec.durationS;
    const motion = animateLayer(el, layerLook(leaving ? spec.leave : spec.settle), seconds, EASE);
    // The sharp content and its blurred copy cross-fade: blurred while away, sharp on air.
    if (sharp.current) animateLayer(sharp.current, leaving ? HIDDEN : SHOWN, seconds, EASE);
    if (soft.current) {
      const fade = animateLayer(soft.current, leaving ? SHOWN : HIDDEN, seconds, EASE);
      // Settled, the copy is invisible: dropped, so a slide on air holds one set of nodes. A
      // fade cut short by the layer leaving rejects, and the copy made for leaving stays.
      if (!leaving)
        (fade?.finished ?? Promise.resolve()).then(
          () => copy.current?.replaceChildren(),
          () => {},
        );
    }
    if (!leaving) return;
    if (!motion) return onGone(layerKey);
    // Cancelled when the key comes back before the layer is gone.
    motion.finished.then(
      () => onGone(layerKey),
      () => {},
    );
    // The transition's motions are read when the layer starts to leave or comes back, not when a prop changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [leaving]);

  return (
    <div ref={layer} data-layer={layerKey} style={entering}>
      {spec.soft ? (
        <>
          <div ref={sharp} style={{ ...fill, opacity: 0 }}>
            {children}
          </div>
          <SoftCopy focus={spec.soft} leaving={leaving} boxRef={soft} root={copy} />
        </>
      ) : (
        children
      )}
    </div>
  );
});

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
  const [layers, setLayers] = useState<readonly Shown[]>([]);
  const next = nextLayers(layers, layerKey, transition, children);
  // Kept in state so that a leaving layer keeps what it showed; updated during render so the
  // layer on air never lags its props by a frame.
  if (next !== layers) setLayers(next);
  const onGone = useCallback(
    (key: string) => setLayers((now) => now.filter((l) => !(l.key === key && l.leaving))),
    [],
  );
  return (
    <>
      {next.map((l) => (
        <MotionLayer
          key={l.key}
          layerKey={l.key}
          transition={l.transition}
          leaving={l.leaving}
          onGone={onGone}
        >
          {l.children}
        </MotionLayer>
      ))}
    </>
  );
});
