// Shown alone until the store has loaded the library.
import { motion } from "framer-motion";

const PULSE_SECONDS = 1.4;

export function LoadingWord() {
  return (
    <div className="grid h-full place-items-center" aria-busy="true">
      <motion.div
        data-loading=""
        className="font-display text-3xl font-semibold tracking-tight text-white"
        animate={{ opacity: [0.4, 1, 0.4] }}
        transition={{ duration: PULSE_SECONDS, repeat: Infinity, ease: "easeInOut" }}
      >
        TaveluneLive
      </motion.div>
    </div>
  );
}
