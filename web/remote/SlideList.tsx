import { motion } from "framer-motion";
import { sectionColors, type ItemSummary } from "../sync/liveState";
import { NO_ITEM_HINT, excerptOrDash, slideHeading } from "./remoteView";
import { tap } from "./tap";

const PRESSED_SLIDE = { scale: 0.98 };

type Props = {
  item: ItemSummary | null;
  livePosition: number | undefined;
  /** The slide of this item waiting in the room's preview. */
  cuedPosition?: number;
  /** No control room to go to a slide: the list stays readable but cannot be tapped. */
  disabled: boolean;
  onGoto: (index: number) => void;
};

export function SlideList({ item, livePosition, cuedPosition, disabled, onGoto }: Props) {
  if (!item) {
    return <p className="py-8 text-center text-sm text-[#7b849a]">{NO_ITEM_HINT}</p>;
  }
  return (
    <ol className="flex flex-col gap-2" aria-label="Diapositives">
      {item.slides.map((slide, position) => {
        const live = position === livePosition;
        const cued = position === cuedPosition;
        const color = sectionColors[slide.section];
        return (
          <li key={slide.id}>
            <motion.button
              type="button"
              data-testid="slide"
              data-live={live}
              data-cued={cued || undefined}
              aria-current={live ? "true" : undefined}
              disabled={disabled}
              className={
                "flex w-full items-stretch gap-3 rounded-2xl border p-3 text-left disabled:opacity-60 " +
                (live
                  ? "border-transparent bg-live/10 shadow-[0_0_22px_-4px_rgb(255_59_92/0.65)] ring-2 ring-live"
                  : cued
                    ? "border-transparent bg-amber-300/10 ring-2 ring-amber-300/80"
                    : "border-white/[0.07] bg-white/[0.04]")
              }
              whileTap={disabled ? undefined : PRESSED_SLIDE}
              onClick={tap(() => onGoto(position))}
            >
              <span
                data-testid="section-bar"
                className="w-1.5 shrink-0 rounded-full"
                style={{ background: color }}
              />
              <span className="min-w-0 flex-1">
                <span
                  className="block text-[11px] font-semibold tracking-[0.05em] uppercase"
                  style={{ color }}
                >
                  {slideHeading(position, slide.label)}
                </span>
                <span className="mt-0.5 line-clamp-2 text-sm font-light text-[#e8ebf2]">
                  {excerptOrDash(slide.excerpt)}
                </span>
              </span>
            </motion.button>
          </li>
        );
      })}
    </ol>
  );
}
