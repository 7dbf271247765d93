// The band's row of the stage controls: the musicians' mode of every stage display, and the key
// of the song on air with its transpose and capo.
import { Minus, Music, Plus } from "lucide-react";
import { musicLabel } from "../../music/songMusic";
import { CAPO_MAX_FRET } from "../../sync/readSongMusic";
import { useControlStore } from "../store/useControlStore";
import { IconButton } from "../ui/IconButton";

const smallButton = "size-7 text-[#c9cfdb] hover:bg-white/10 hover:text-white";
const frets = Array.from({ length: CAPO_MAX_FRET + 1 }, (_, i) => i);

/** The musicians' mode switch, on the stage controls' caption row. */
export function StageChordsToggle() {
  const shown = useControlStore((s) => s.live.stage.chords === true);
  const { toggleStageChords } = useControlStore.getState();
  return (
    <IconButton
      label="Accords sur le retour scène"
      icon={Music}
      size={14}
      aria-pressed={shown}
      className={`${smallButton} ${shown ? "bg-amber-400/15 text-amber-200" : ""}`}
      onClick={() => toggleStageChords()}
    />
  );
}

/** The key row, while the song on air has chords (a band's screen may show them on its own). */
export function StageChordsRow() {
  const music = useControlStore((s) => s.live.item?.music);
  const firstChord = useControlStore((s) => s.live.program?.text.chords?.[0]?.chord);
  const hasChords = useControlStore((s) => {
    const item = s.liveItemId === null ? undefined : s.items[s.liveItemId];
    return item?.slides.some((slide) => slide.text.chords?.length) ?? false;
  });
  const { transposeSong, setSongCapo } = useControlStore.getState();
  if (!hasChords) return null;
  const label = musicLabel(music, firstChord);

  return (
    <div className="flex items-center gap-2 text-xs text-[#c9cfdb]">
      <Music size={13} aria-hidden className="text-amber-200" />
      <span data-song-key="" className="flex-1 truncate font-semibold text-amber-200">
        {label ?? "Tonalité —"}
      </span>
      <IconButton
        label="Transposer d’un demi-ton plus bas"
        icon={Minus}
        size={13}
        className={smallButton}
        onClick={() => transposeSong(-1)}
      />
      <IconButton
        label="Transposer d’un demi-ton plus haut"
        icon={Plus}
        size={13}
        className={smallButton}
        onClick={() => transposeSong(1)}
      />
      <label className="inline-flex items-center gap-1">
        Capo
        <select
          aria-label="Capo"
          value={music?.capo ?? 0}
          onChange={(e) => setSongCapo(Number(e.target.value))}
          className="rounded bg-white/5 px-1 py-0.5"
        >
          {frets.map((f) => (
            <option key={f} value={f}>
              {f === 0 ? "—" : f}
            </option>
          ))}
        </select>
      </label>
    </div>
  );
}
