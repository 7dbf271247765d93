// The one visible notification, centred at the bottom of the window.
import { AnimatePresence, motion } from "framer-motion";
import { CircleCheck, TriangleAlert } from "lucide-react";
import { useControlStore } from "../store/useControlStore";

export function Toast() {
  const toast = useControlStore((s) => s.toast);
  return (
    <div className="pointer-events-none fixed inset-x-0 bottom-5 z-[60] flex justify-center">
      <AnimatePresence>
        {toast && (
          <motion.div
            key={toast.id}
            role="status"
            data-toast={toast.tone}
            initial={{ opacity: 0, y: 16 }}
            animate={{ opacity: 1, y: 0 }}
            exit={{ opacity: 0, y: 8 }}
            transition={{ duration: 0.2 }}
            className="glass flex max-w-[min(560px,90vw)] items-center gap-2.5 bg-[#151924]/95 px-4 py-2.5 text-sm shadow-xl"
          >
            {toast.tone === "warn" ? (
              <TriangleAlert size={16} className="shrink-0 text-amber-400" aria-hidden />
            ) : (
              <CircleCheck size={16} className="shrink-0 text-emerald-400" aria-hidden />
            )}
            <span className={toast.tone === "warn" ? "text-amber-300" : "text-[#e8ebf2]"}>
              {toast.text}
            </span>
          </motion.div>
        )}
      </AnimatePresence>
    </div>
  );
}
