// The speaker's length in minutes. Set when the typing settles, on Enter or on leaving the field,
// not at each keystroke: typing "15" must not flash a one-minute, amber countdown on the stage.
import { useEffect, useRef, useState } from "react";
import { SPEAKER_LENGTH_MAX_MS } from "../../sync/liveState";
import { useControlStore } from "../store/useControlStore";
import { leaveField } from "../ui/leaveField";

/** How long the typing pauses before the length goes to the stage. */
const SETTLE_MS = 800;

export function SpeakerMinutesField() {
  const speakerLengthMs = useControlStore((s) => s.live.stage.speakerLengthMs);
  const setSpeakerLength = useControlStore((s) => s.setSpeakerLength);
  // What is typed, until it is set; the room's length (which a remote may change) otherwise.
  const [draft, setDraft] = useState<string | null>(null);
  const settle = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(settle.current), []);

  const commit = (typed: string) => {
    clearTimeout(settle.current);
    setDraft(null);
    const minutes = typed === "" ? null : Number(typed);
    const current = useControlStore.getState().live.stage.speakerLengthMs;
    if ((minutes ? Math.round(minutes) * 60_000 : undefined) !== current) setSpeakerLength(minutes);
  };

  return (
    <input
      type="number"
      min={0}
      max={SPEAKER_LENGTH_MAX_MS / 60_000}
      step={1}
      aria-label="Minutes de l’orateur"
      title="Minutes de l’orateur, vide pour un chronomètre"
      placeholder="min"
      value={draft ?? (speakerLengthMs ? speakerLengthMs / 60_000 : "")}
      onChange={(e) => {
        const typed = e.target.value;
        setDraft(typed);
        clearTimeout(settle.current);
        settle.current = setTimeout(() => commit(typed), SETTLE_MS);
      }}
      onBlur={() => {
        if (draft !== null) commit(draft);
      }}
      onKeyDown={(e) => {
        // Enter sets the length and gives the keys back to the room.
        if (e.key === "Enter") leaveField();
      }}
      className="input w-16 py-1.5 tabular-nums"
    />
  );
}
