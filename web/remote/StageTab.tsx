import { motion } from "framer-motion";
import { MonitorSmartphone, Send, Timer } from "lucide-react";
import type { FormEvent } from "react";
import type { StageTimer, TimerAction } from "../sync/liveState";
import { timerToggle, withdrawLabel } from "./remoteView";
import { tap } from "./tap";

const PRESSED = { scale: 0.97 };

type Props = {
  /** The typed message; it stays after sending, so the same text can be sent again. */
  draft: string;
  onDraftChange: (draft: string) => void;
  /** The stage message currently shown. */
  message: string;
  timer: StageTimer;
  timerFigure: string;
  stageLink: string;
  onMessage: (message: string) => void;
  onTimer: (action: TimerAction) => void;
};

export function StageTab(props: Props) {
  const { draft, onDraftChange, message, timer, timerFigure, stageLink, onMessage, onTimer } =
    props;
  const toggle = timerToggle(timer.running);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    onMessage(draft);
  };

  return (
    <div className="flex flex-col gap-3">
      <form className="flex gap-2" onSubmit={submit}>
        <input
          className="input h-12 flex-1 text-base select-text"
          placeholder="Message pour la scène…"
          aria-label="Message pour la scène"
          enterKeyHint="send"
          value={draft}
          onChange={(e) => onDraftChange(e.target.value)}
        />
        <button type="submit" className="btn-primary h-12 w-12 shrink-0 p-0" aria-label="Envoyer">
          <Send size={18} aria-hidden />
        </button>
      </form>

      {message !== "" && (
        <motion.button
          type="button"
          className="btn-soft min-h-12 w-full break-words"
          whileTap={PRESSED}
          onClick={tap(() => onMessage(""))}
        >
          {withdrawLabel(message)}
        </motion.button>
      )}

      <div className="glass flex flex-col items-center gap-3 p-4">
        <div className="flex items-center gap-2 text-[#a3abbd]">
          <Timer size={18} aria-hidden />
          <span
            className="font-display text-3xl font-semibold text-white tabular-nums"
            data-testid="timer-figure"
          >
            {timerFigure}
          </span>
        </div>
        <div className="grid w-full grid-cols-2 gap-2">
          <motion.button
            type="button"
            className="btn-primary h-12 text-base"
            whileTap={PRESSED}
            onClick={tap(() => onTimer(toggle.action))}
          >
            {toggle.label}
          </motion.button>
          <motion.button
            type="button"
            className="btn-soft h-12 text-base"
            whileTap={PRESSED}
            onClick={tap(() => onTimer("reset"))}
          >
            Remise à zéro
          </motion.button>
        </div>
      </div>

      <a href={stageLink} className="btn-ghost h-12 w-full text-sm">
        <MonitorSmartphone size={18} aria-hidden />
        Ouvrir le retour scène plein écran
      </a>
    </div>
  );
}
