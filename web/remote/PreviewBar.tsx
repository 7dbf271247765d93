// The room's preview step on the phone: what waits to go on air, and "Envoyer" to send it.
import { motion } from "framer-motion";
import { SendHorizontal } from "lucide-react";
import type { PreviewInfo } from "../sync/liveState";
import { tap } from "./tap";

const PRESSED = { scale: 0.97 };

type Props = { preview: PreviewInfo; disabled: boolean; onSend: () => void };

export function PreviewBar({ preview, disabled, onSend }: Props) {
  const { cued } = preview;
  return (
    <div
      className={`glass flex items-center gap-3 p-3 ${cued ? "ring-2 ring-amber-300/70" : ""}`}
      data-testid="preview-bar"
    >
      <div className="min-w-0 flex-1">
        <p className="text-[11px] font-semibold tracking-[0.08em] text-amber-300 uppercase">
          Aperçu
        </p>
        <p className="truncate text-sm text-[#e8ebf2]" data-testid="preview-caption">
          {cued ? cued.caption : "Touchez une diapositive pour la préparer"}
        </p>
      </div>
      <motion.button
        type="button"
        className="btn-primary h-12 shrink-0 px-4 text-base"
        disabled={disabled || !cued}
        whileTap={PRESSED}
        onClick={tap(onSend)}
      >
        <SendHorizontal size={18} aria-hidden />
        Envoyer
      </motion.button>
    </div>
  );
}
