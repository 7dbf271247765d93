import { motion } from "framer-motion";
import { Minus, MonitorSmartphone, Music, Plus, Send, Timer } from "lucide-react";
import { useState, type FormEvent } from "react";
import type { SpeakerPhase } from "../render/speakerCountdown";
import { SPEAKER_LENGTH_MAX_MS, type StageTimer, type TimerAction } from "../sync/liveState";
import { timerToggle, withdrawLabel } from "./remoteView";
import { tap } from "./tap";

const PRESSED = { scale: 0.97 };

const PHASE_COLORS: Readonly<Record<SpeakerPhase | "none", string>> = {
  none: "text-white",
  normal: "text-white",
  warning: "text-amber-300",
  overrun: "text-red-400",
};

/** Whole minutes from the field; empty or unreadable means none (a stopwatch). */
function speakerMinutesOf(text: string): number {
  const minutes = Math.round(Number(text));
  return Number.isFinite(minutes) && minutes > 0 ? minutes : 0;
}

type Props = {
  /** The typed message; it stays after sending, so the same text can be sent again. */
  draft: string;
  onDraftChange: (draft: string) => void;
  /** The stage message currently shown. */
  message: string;
  timer: StageTimer;
  timerFigure: string;
  /** Set while the timer counts down the speaker's time. */
  timerPhase: SpeakerPhase | undefined;
  /** The speaker's length in minutes, undefined for a plain stopwatch. */
  speakerMinutes: number | undefined;
  /** Sets the speaker's length; 0 turns the countdown off. */
  onSpeakerLength: (minutes: number) => void;
  stageLink: string;
  onMessage: (message: string) => void;
  onTimer: (action: TimerAction) => void;
  /** The song on air's key as the band reads it; undefined when it has no chords. */
  songKey: string | undefined;
  onTranspose: (by: number) => void;
};

export function StageTab(props: Props) {
  const { draft, onDraftChange, message, timer, timerFigure, stageLink, onMessage, onTimer } =
    props;
  const { songKey, onTranspose, timerPhase, speakerMinutes, onSpeakerLength } = props;
  const toggle = timerToggle(timer.running);
  const [minutes, setMinutes] = useState(() => (speakerMinutes ? String(speakerMinutes) : ""));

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
            className={`font-display text-3xl font-semibold tabular-nums ${PHASE_COLORS[timerPhase ?? "none"]}`}
            data-testid="timer-figure"
            data-speaker-phase={timerPhase}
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
        <form
          className="flex w-full items-center gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            onSpeakerLength(speakerMinutesOf(minutes));
          }}
        >
          <input
            type="number"
            inputMode="numeric"
            min={0}
            max={SPEAKER_LENGTH_MAX_MS / 60_000}
            step={1}
            enterKeyHint="done"
            className="input h-12 w-24 text-base tabular-nums select-text"
            placeholder="min"
            aria-label="Minutes de l’orateur"
            value={minutes}
            onChange={(e) => setMinutes(e.target.value)}
          />
          <span className="flex-1 text-sm text-[#a3abbd]">
            {speakerMinutes ? `Orateur : ${speakerMinutes} min` : "Vide : chronomètre"}
          </span>
          <button type="submit" className="btn-soft h-12 px-4 text-base">
            Régler
          </button>
        </form>
      </div>

      {songKey !== undefined && (
        <div className="glass flex items-center gap-2 p-3" data-testid="song-key">
          <Music size={18} aria-hidden className="text-[#a3abbd]" />
          <span className="flex-1 font-display text-xl font-semibold text-amber-200">
            {`Tonalité ${songKey}`}
          </span>
          <motion.button
            type="button"
            className="btn-soft h-12 w-12 p-0"
            aria-label="Transposer d’un demi-ton plus bas"
            whileTap={PRESSED}
            onClick={tap(() => onTranspose(-1))}
          >
            <Minus size={18} aria-hidden />
          </motion.button>
          <motion.button
            type="button"
            className="btn-soft h-12 w-12 p-0"
            aria-label="Transposer d’un demi-ton plus haut"
            whileTap={PRESSED}
            onClick={tap(() => onTranspose(1))}
          >
            <Plus size={18} aria-hidden />
          </motion.button>
        </div>
      )}

      <a href={stageLink} className="btn-ghost h-12 w-full text-sm">
        <MonitorSmartphone size={18} aria-hidden />
        Ouvrir le retour scène plein écran
      </a>
    </div>
  );
}
