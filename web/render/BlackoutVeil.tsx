// Black over everything on the main output; what is under it keeps running.
import { memo, useLayoutEffect, useRef, useState } from "react";
import { animateLayer } from "./layerAnimation";
import { fill } from "./layers";

const VEIL_SECONDS = 0.45;

export const BlackoutVeil = memo(function BlackoutVeil({ on }: { on: boolean }) {
  const veil = useRef<HTMLDivElement>(null);
  // First shown at its target, without motion; the animation owns its opacity from then on.
  const [first] = useState(() => ({
    ...fill,
    background: "#000",
    pointerEvents: "none" as const,
    opacity: on ? 1 : 0,
  }));
  useLayoutEffect(() => {
    if (veil.current)
      animateLayer(
        veil.current,
        { opacity: on ? "1" : "0", transform: "none" },
        VEIL_SECONDS,
        "ease-in-out",
      );
  }, [on]);
  return <div ref={veil} data-blackout={on ? "on" : "off"} style={first} />;
});
