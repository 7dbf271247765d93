// The "Passage" view: book and chapter navigation, the passage's actions and one card per slide.
import { ChevronLeft, ChevronRight, ImageDown, ListPlus, Play, TriangleAlert } from "lucide-react";
import { useMemo } from "react";
import type { Slide, SlideText } from "../../../sync/liveState";
import { newId } from "../../../sync/newId";
import { LIVE_SCRIPTURE_ID, PREVIEW_SCRIPTURE_ID, type Item } from "../../library/records";
import { useControlStore } from "../../store/useControlStore";
import { startEntryDrag } from "../../ui/programmeDrag";
import { IconButton } from "../../ui/IconButton";
import { useSingleRun } from "../../ui/useSingleRun";
import { formatReference } from "../referenceText";
import {
  bookChoices,
  bookStart,
  chapterStep,
  isLiveSlide,
  panelPassage,
  parseApplied,
  primaryVersion,
  type LiveView,
} from "./biblePanelModel";

type Props = { applied: string; grouped: boolean; onApply: (reference: string) => void };

function scriptureItem(id: string, title: string, slides: Slide[]): Item {
  const at = Date.now();
  return { id, kind: "scripture", title, slides, createdAt: at, updatedAt: at };
}

function useLiveView(): LiveView {
  const liveItemId = useControlStore((s) => s.liveItemId);
  const index = useControlStore((s) => s.live.index);
  const program = useControlStore((s) => s.live.program);
  const liveTitle = useControlStore((s) => s.items[LIVE_SCRIPTURE_ID]?.title);
  return { liveItemId, index, program, liveTitle };
}

function Navigation({ applied, onApply }: Pick<Props, "applied" | "onApply">) {
  const bibles = useControlStore((s) => s.bibles);
  const prefs = useControlStore((s) => s.biblePrefs);
  const primary = primaryVersion(bibles, prefs);
  const ref = parseApplied(applied, bibles);
  const books = useMemo(() => bookChoices(primary), [primary]);
  const usable = ref !== undefined && primary !== undefined;
  const step = (delta: -1 | 1) => {
    const target = chapterStep(applied, bibles, prefs, delta);
    if (target !== undefined) onApply(target);
  };
  return (
    <div className="flex min-w-0 items-center gap-1.5">
      <select
        aria-label="Livre"
        className="input w-44 py-1.5"
        value={usable ? ref.book.id : ""}
        disabled={!usable}
        onChange={(event) => onApply(bookStart(event.target.value))}
      >
        {!usable && <option value="">—</option>}
        {books.map((book) => (
          <option key={book.id} value={book.id} disabled={book.disabled}>
            {book.name}
          </option>
        ))}
      </select>
      <IconButton
        label="Chapitre précédent"
        icon={ChevronLeft}
        className="btn-ghost size-8 p-0"
        disabled={!usable}
        onClick={() => step(-1)}
      />
      <span
        data-testid="bible-applied"
        className="min-w-[7rem] text-center font-display text-[15px] font-semibold whitespace-nowrap text-white"
      >
        {ref ? formatReference(ref, "fr") : "—"}
      </span>
      <IconButton
        label="Chapitre suivant"
        icon={ChevronRight}
        className="btn-ghost size-8 p-0"
        disabled={!usable}
        onClick={() => step(1)}
      />
    </div>
  );
}

function Column({ text, secondary }: { text: SlideText; secondary?: boolean }) {
  return (
    <span className="block min-w-0">
      <span className="mb-1.5 flex items-center gap-2 text-xs text-[#9aa3b5]">
        <span className="font-semibold text-sec-scripture">{text.reference}</span>
        <span className="rounded bg-white/[0.06] px-1.5 py-px font-mono text-[10px] tracking-wide">
          {text.version}
        </span>
      </span>
      <span
        className={`block font-serif text-[15px] leading-relaxed ${
          secondary ? "text-[#9aa3b5] italic" : "text-[#e8ebf2]"
        }`}
      >
        {text.lines[0]}
      </span>
    </span>
  );
}

function SlideCard({ slide, live, onShow }: { slide: Slide; live: boolean; onShow: () => void }) {
  return (
    <button
      type="button"
      data-slide-card={slide.label}
      onClick={onShow}
      className={`group relative block w-full cursor-pointer rounded-xl border border-white/8 bg-white/[0.03] p-4 text-left transition-colors hover:bg-white/[0.06] ${
        live ? "live-ring" : ""
      }`}
    >
      <span className="absolute inset-y-3 left-0 w-[3px] rounded-r bg-sec-scripture" aria-hidden />
      <span className={`grid gap-5 ${slide.secondary ? "grid-cols-2" : "grid-cols-1"}`}>
        <Column text={slide.text} />
        {slide.secondary && <Column text={slide.secondary} secondary />}
      </span>
      {live ? (
        <span className="absolute top-3 right-3 rounded bg-live px-1.5 py-0.5 text-[10px] font-bold tracking-wider text-white">
          LIVE
        </span>
      ) : (
        <Play
          size={14}
          aria-hidden
          className="absolute top-3 right-3 text-[#7b849a] opacity-0 transition-opacity group-hover:opacity-100"
        />
      )}
    </button>
  );
}

export function PassageView({ applied, grouped, onApply }: Props) {
  const bibles = useControlStore((s) => s.bibles);
  const prefs = useControlStore((s) => s.biblePrefs);
  const previewItem = useControlStore((s) => s.previewItem);
  const goLive = useControlStore((s) => s.goLive);
  const chooseSlide = useControlStore((s) => s.chooseSlide);
  const previewing = useControlStore((s) => s.live.preview !== undefined);
  const saveItem = useControlStore((s) => s.saveItem);
  const open = useControlStore((s) => s.open);
  const notify = useControlStore((s) => s.notify);
  const live = useLiveView();
  const once = useSingleRun();
  const passage = useMemo(
    () => panelPassage(applied, bibles, prefs, grouped),
    [applied, bibles, prefs, grouped],
  );

  const showLive = (index: number) => {
    if ("error" in passage) return;
    previewItem(scriptureItem(LIVE_SCRIPTURE_ID, passage.title, passage.slides));
    goLive(LIVE_SCRIPTURE_ID, index);
  };
  // A verse clicked follows the preview choice; "En direct" always goes on air.
  const showVerse = (index: number) => {
    if (!previewing) return showLive(index);
    if ("error" in passage) return;
    previewItem(scriptureItem(PREVIEW_SCRIPTURE_ID, passage.title, passage.slides));
    chooseSlide(PREVIEW_SCRIPTURE_ID, index);
  };
  const addToProgramme = async () => {
    if ("error" in passage) return;
    if (await saveItem(scriptureItem(newId(), passage.title, passage.slides), true))
      notify(`${passage.title} ajouté au programme`);
  };

  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-wrap items-center gap-x-3 gap-y-2">
        <Navigation applied={applied} onApply={onApply} />
        {"slides" in passage && (
          <div className="ml-auto flex flex-wrap items-center gap-2">
            <button
              type="button"
              className="btn-soft py-1.5"
              onClick={() => open("export", { slide: passage.slides[0] })}
            >
              <ImageDown size={15} aria-hidden />
              Carte verset
            </button>
            <button type="button" className="btn-soft py-1.5" onClick={once(addToProgramme)}>
              <ListPlus size={15} aria-hidden />
              Programme
            </button>
            <button type="button" className="btn-primary py-1.5" onClick={() => showLive(0)}>
              <Play size={15} aria-hidden />
              En direct
            </button>
          </div>
        )}
      </div>
      {"error" in passage ? (
        <div
          role="alert"
          className="flex items-start gap-2.5 rounded-xl border border-amber-400/25 bg-amber-400/10 px-4 py-3 text-sm text-amber-200"
        >
          <TriangleAlert size={16} aria-hidden className="mt-0.5 shrink-0 text-amber-400" />
          <span>{passage.error}</span>
        </div>
      ) : (
        <div
          className="flex flex-col gap-3"
          draggable
          title="Glissez sur le programme pour l'y ajouter"
          onDragStart={(e) =>
            startEntryDrag(e.dataTransfer, {
              type: "passage",
              item: scriptureItem(newId(), passage.title, passage.slides),
            })
          }
        >
          {passage.slides.map((slide, index) => (
            <SlideCard
              key={slide.id}
              slide={slide}
              live={isLiveSlide(live, LIVE_SCRIPTURE_ID, passage, index)}
              onShow={() => showVerse(index)}
            />
          ))}
        </div>
      )}
    </div>
  );
}
