// The stage display's controls: a flash message to the people on stage, and the stage timer.
import { MessageSquare, Pause, Play, RotateCcw, Send, Timer } from "lucide-react";
import { useState } from "react";
import { stageTimerFigure, type SpeakerPhase } from "../../render/speakerCountdown";
import { useControlStore } from "../store/useControlStore";
import { openOutputWindow } from "../outputs/openOutputWindow";
import { IconButton } from "../ui/IconButton";
import { leaveField } from "../ui/leaveField";
import { SpeakerMinutesField } from "./SpeakerMinutesField";
import { StageChordsRow, StageChordsToggle } from "./StageChordsRow";

const smallButton = "size-7 text-[#c9cfdb] hover:bg-white/10 hover:text-white";

/** The figure's colour: as on the stage, amber near the end of the speaker's time, red past it. */
function figureColor(running: boolean, phase: SpeakerPhase | undefined): string {
  if (phase === "overrun") return "text-red-400";
  if (phase === "warning") return "text-amber-400";
  return running ? "text-emerald-400" : "text-[#e8ebf2]";
}

export function StageSection({ now }: { now: number }) {
  const message = useControlStore((s) => s.live.stage.message);
  const timer = useControlStore((s) => s.live.stage.timer);
  const speakerLengthMs = useControlStore((s) => s.live.stage.speakerLengthMs);
  const { setStageMessage, timer: runTimer } = useControlStore.getState();
  const [text, setText] = useState("");
  const figure = stageTimerFigure({ timer, speakerLengthMs }, now);

  return (
    <section aria-label="Retour scène" className="glass flex flex-col gap-2 p-2.5">
      <div className="flex items-center gap-2">
        <MessageSquare size={14} aria-hidden className="text-[#7b849a]" />
        <h2 className="small-caps flex-1 text-[#7b849a]">Retour scène</h2>
        {/* The stage timer sits on the caption row, so the column fits a 768 px screen. */}
        <Timer size={15} aria-hidden className="text-[#7b849a]" />
        <span
          data-timer=""
          data-speaker-phase={figure.phase}
          className={`min-w-10 text-right font-display text-base font-semibold tabular-nums ${figureColor(timer.running, figure.phase)}`}
        >
          {figure.text}
        </span>
        {timer.running ? (
          <IconButton
            label="Pause"
            icon={Pause}
            className={smallButton}
            onClick={() => runTimer("stop")}
          />
        ) : (
          <IconButton
            label="Démarrer"
            icon={Play}
            className={smallButton}
            onClick={() => runTimer("start")}
          />
        )}
        <IconButton
          label="Remettre à zéro"
          icon={RotateCcw}
          className={smallButton}
          onClick={() => runTimer("reset")}
        />
        <StageChordsToggle />
        <span aria-hidden className="h-4 w-px bg-white/10" />
        <button
          type="button"
          className="cursor-pointer text-xs font-medium text-accent2 hover:underline"
          onClick={() => openOutputWindow("stage")}
        >
          Ouvrir
        </button>
      </div>
      <StageChordsRow />
      <div className="flex gap-2">
        <form
          className="flex min-w-0 flex-1 gap-2"
          onSubmit={(e) => {
            e.preventDefault();
            setStageMessage(text);
            // Sent: the keys go back to the room, so → and Space move the slides again.
            leaveField();
          }}
        >
          <input
            aria-label="Message flash"
            placeholder="Message flash aux musiciens / orateur…"
            value={text}
            onChange={(e) => setText(e.target.value)}
            className="input py-1.5"
          />
          <IconButton
            type="submit"
            label="Envoyer le message"
            icon={Send}
            size={15}
            className="size-8 bg-accent text-white hover:brightness-110"
          />
        </form>
        {/* Outside the form, so Enter here does not send the flash message. */}
        <SpeakerMinutesField />
      </div>
      {message !== "" && (
        <div
          data-stage-message=""
          className="flex items-center gap-2 rounded-lg border border-amber-400/30 bg-amber-400/10 px-2.5 py-1 text-xs text-amber-200"
        >
          <span className="min-w-0 flex-1 truncate">{message}</span>
          <button
            type="button"
            className="shrink-0 cursor-pointer font-semibold hover:underline"
            onClick={() => setStageMessage("")}
          >
            Retirer
          </button>
        </div>
      )}
    </section>
  );
}
