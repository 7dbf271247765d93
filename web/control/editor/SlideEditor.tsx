// Edits the slides of an announcement, countdown or song on a copy, saved into that item only; a
// song's slides show their chords in brackets and their second language in a box of its own.
import { Plus, Save } from "lucide-react";
import { useState } from "react";
import type { Slide } from "../../sync/liveState";
import type { Item } from "../library/records";
import { useControlStore } from "../store/useControlStore";
import {
  COUNTDOWN_MAX_MINUTES,
  COUNTDOWN_MIN_MINUTES,
  countdownMinutes,
  linesText,
  newAnnouncementSlide,
  secondText,
  slidesForSave,
  suggestedUntil,
  withCountdownMinutes,
  withCountdownUntil,
  withLinesText,
  withSecondTextAt,
} from "./slideEditorRules";

/** A slide's lines, a song's chords in brackets among them. */
function LinesField({ slide, onChange }: { slide: Slide; onChange: (slide: Slide) => void }) {
  return (
    <textarea
      aria-label="Lignes"
      rows={Math.max(2, slide.text.lines.length)}
      value={linesText(slide)}
      onChange={(e) => onChange(withLinesText(slide, e.target.value))}
      className="input resize-y"
    />
  );
}

/** A song slide: its label, its lines with chords in brackets, and its second language. */
function SongSlideRow({
  slide,
  onChange,
  onSecondChange,
}: {
  slide: Slide;
  onChange: (slide: Slide) => void;
  onSecondChange: (text: string) => void;
}) {
  const second = secondText(slide);
  return (
    <div
      data-song-slide-row=""
      className="flex flex-col gap-2 rounded-xl border border-white/[0.07] bg-black/20 p-3"
    >
      <p className="m-0 text-xs font-semibold text-[#9aa3b5]">{slide.label}</p>
      <div className="grid gap-2 md:grid-cols-2">
        <LinesField slide={slide} onChange={onChange} />
        <textarea
          aria-label="Deuxième langue"
          placeholder="Deuxième langue (facultatif)"
          rows={Math.max(2, slide.text.lines.length, second.split("\n").length)}
          value={second}
          onChange={(e) => onSecondChange(e.target.value)}
          className="input resize-y italic"
        />
      </div>
    </div>
  );
}

function SlideRow({ slide, onChange }: { slide: Slide; onChange: (slide: Slide) => void }) {
  const countdown = slide.kind === "countdown";
  // The typed minutes stay as typed until the field is left; the slide holds the clamped value.
  const [minutes, setMinutes] = useState(() => String(countdownMinutes(slide)));
  return (
    <div className="flex flex-col gap-2 rounded-xl border border-white/[0.07] bg-black/20 p-3">
      <input
        aria-label={countdown ? "Légende" : "Titre"}
        placeholder={countdown ? "Légende" : "Titre"}
        value={slide.title ?? ""}
        onChange={(e) => onChange({ ...slide, title: e.target.value })}
        className="input"
      />
      {countdown && (
        <select
          aria-label="Compte à rebours"
          value={slide.countdownUntil === undefined ? "length" : "until"}
          onChange={(e) =>
            onChange(
              e.target.value === "until"
                ? withCountdownUntil(slide, suggestedUntil(Date.now()))
                : withCountdownMinutes(slide, minutes),
            )
          }
          className="input w-auto"
        >
          <option value="length">D'une durée</option>
          <option value="until">Jusqu'à une heure</option>
        </select>
      )}
      {countdown && slide.countdownUntil !== undefined ? (
        <label className="flex items-center gap-2 text-sm text-[#c9cfdb]">
          jusqu'à
          <input
            type="time"
            aria-label="Heure de fin"
            value={slide.countdownUntil}
            onChange={(e) => onChange(withCountdownUntil(slide, e.target.value))}
            className="input w-32"
          />
        </label>
      ) : countdown ? (
        <label className="flex items-center gap-2 text-sm text-[#c9cfdb]">
          <input
            type="number"
            aria-label="Durée en minutes"
            min={COUNTDOWN_MIN_MINUTES}
            max={COUNTDOWN_MAX_MINUTES}
            step={1}
            value={minutes}
            onChange={(e) => {
              setMinutes(e.target.value);
              onChange(withCountdownMinutes(slide, e.target.value));
            }}
            onBlur={() => setMinutes(String(countdownMinutes(slide)))}
            className="input w-24"
          />
          minutes
        </label>
      ) : (
        <LinesField slide={slide} onChange={onChange} />
      )}
    </div>
  );
}

export function SlideEditor({ item, onClose }: { item: Item; onClose: () => void }) {
  const saveItem = useControlStore((s) => s.saveItem);
  const [slides, setSlides] = useState<Slide[]>(item.slides);
  const change = (index: number) => (slide: Slide) =>
    setSlides((list) => list.map((s, i) => (i === index ? slide : s)));

  const save = async () => {
    // The item as it is now (its title may have changed), with the edited slides.
    const current = useControlStore.getState().items[item.id] ?? item;
    if (await saveItem({ ...current, slides: slidesForSave(slides) })) onClose();
  };

  return (
    <div data-slide-editor="" className="mb-4 flex flex-col gap-2.5">
      {slides.map((slide, i) =>
        slide.kind === "song" ? (
          <SongSlideRow
            key={slide.id}
            slide={slide}
            onChange={change(i)}
            onSecondChange={(text) => setSlides((list) => withSecondTextAt(list, i, text))}
          />
        ) : (
          <SlideRow key={slide.id} slide={slide} onChange={change(i)} />
        ),
      )}
      <div className="flex gap-2">
        {item.kind === "announcement" && (
          <button
            type="button"
            className="btn-soft"
            onClick={() => setSlides((list) => [...list, newAnnouncementSlide()])}
          >
            <Plus size={15} aria-hidden />
            Diapositive
          </button>
        )}
        <button type="button" className="btn-primary" onClick={save}>
          <Save size={15} aria-hidden />
          Enregistrer
        </button>
      </div>
    </div>
  );
}
