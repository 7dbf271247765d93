// Black over everything on the main output; what is under it keeps running.
import { domAnimation, LazyMotion, m } from "framer-motion";
import { memo } from "react";
import { fill } from "./layers";

const VEIL_SECONDS = 0.45;

export const BlackoutVeil = memo(function BlackoutVeil({ on }: { on: boolean }) {
  return (
    <LazyMotion features={domAnimation}>
      <m.div
        data-blackout={on ? "on" : "off"}
        style={{ ...fill, background: "#000", pointerEvents: "none" }}
        // First shown at its target, without motion.
        initial={false}
        animate={{ opacity: on ? 1 : 0 }}
        transition={{ duration: VEIL_SECONDS, ease: "easeInOut" }}
      />
    </LazyMotion>
  );
});
