// One slide of the selected item: a click sends it on air, or into the preview first.
import { ImageDown, Play } from "lucide-react";
import { memo } from "react";
import { STAGE_HEIGHT } from "../../render/stage";
import { sectionColors, type Background, type Slide } from "../../sync/liveState";
import { useControlStore } from "../store/useControlStore";
import { slideCaption } from "./slideCaption";
import { SlideThumb } from "./SlideThumb";

/** The colour bar and the footer, around the thumbnail. */
const CARD_CHROME_PX = 31;

export const SlideCard = memo(function SlideCard({
  itemId,
  slide,
  index,
  fallback,
  thumbScale,
  live,
  cued,
}: {
  itemId: string;
  slide: Slide;
  index: number;
  fallback: Background;
  thumbScale: number;
  live: boolean;
  /** Waiting in the preview. */
  cued: boolean;
}) {
  const chooseSlide = useControlStore((s) => s.chooseSlide);
  const open = useControlStore((s) => s.open);
  const color = sectionColors[slide.section];
  return (
    <div
      data-slide-card={index}
      data-live={live || undefined}
      data-cued={cued || undefined}
      // Cards scrolled out of view skip style, layout and paint; a long song opens at once.
      style={{
        contentVisibility: "auto",
        containIntrinsicSize: `auto ${Math.round(thumbScale * STAGE_HEIGHT) + CARD_CHROME_PX}px`,
      }}
      className={`group relative overflow-hidden rounded-xl bg-[#12151d] transition-transform duration-150 hover:-translate-y-0.5 ${
        live ? "live-ring" : cued ? "ring-2 ring-amber-300/80" : "ring-1 ring-white/[0.07]"
      }`}
    >
      <button
        type="button"
        onClick={() => chooseSlide(itemId, index)}
        className="block w-full cursor-pointer text-left"
      >
        <span aria-hidden className="block h-[3px]" style={{ background: color }} />
        <span className="relative block">
          <SlideThumb slide={slide} fallback={fallback} scale={thumbScale} />
          {!live && (
            <span
              aria-hidden
              className="absolute inset-0 hidden place-items-center bg-black/25 group-hover:grid"
            >
              <span className="grid size-10 place-items-center rounded-full bg-white/90 text-[#0b0d12]">
                <Play size={18} fill="currentColor" />
              </span>
            </span>
          )}
        </span>
        <span className="flex items-center gap-2 px-2.5 py-1.5 text-xs">
          <span className="font-semibold text-[#7b849a] tabular-nums">{index + 1}</span>
          <span className="min-w-0 flex-1 truncate font-medium" style={{ color }}>
            {slideCaption(slide)}
          </span>
          {live && (
            <span className="rounded bg-live px-1.5 py-px text-[10px] font-bold tracking-wider text-white">
              LIVE
            </span>
          )}
          {cued && (
            <span className="rounded bg-amber-300 px-1.5 py-px text-[10px] font-bold tracking-wider text-[#0b0d12]">
              APERÇU
            </span>
          )}
        </span>
      </button>
      {slide.kind === "scripture" && (
        <button
          type="button"
          onClick={() => open("export", { slide })}
          className="absolute top-2.5 right-1.5 hidden items-center gap-1 rounded-lg bg-black/70 px-2 py-1 text-[11px] font-medium text-white group-focus-within:flex group-hover:flex hover:bg-black/85"
        >
          <ImageDown size={13} aria-hidden />
          Carte verset
        </button>
      )}
    </div>
  );
});
