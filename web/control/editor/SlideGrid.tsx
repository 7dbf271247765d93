// The selected item's slides as cards, the one on air ringed and badged, the one in the preview
// badged too.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import type { Item } from "../library/records";
import { useControlStore } from "../store/useControlStore";
import { SlideCard } from "./SlideCard";
import { CARD_GAP_PX, slideGridLayout } from "./slideGridLayout";

/** The grid's width, measured before the first paint and again on every resize. */
function useWidth() {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    setWidth(el.clientWidth);
    const observer = new ResizeObserver(() => setWidth(el.clientWidth));
    observer.observe(el);
    return () => observer.disconnect();
  }, []);
  return [ref, width] as const;
}

/** Cards drawn with the grid: any song shows whole at once. */
const FIRST_CARDS = 48;
/** Cards added per task after them (a long document), so that none holds the room for long. */
const MORE_CARDS = 16;

/**
 * How many of an item's `total` cards to draw: the first ones at once, then more in tasks of
 * their own until all are. Starts again for another item; an edit of the same one keeps its count.
 */
function useCardCount(itemId: string, total: number) {
  const [grown, setGrown] = useState({ itemId, count: FIRST_CARDS });
  const count = grown.itemId === itemId ? grown.count : FIRST_CARDS;
  useEffect(() => {
    if (count >= total) return;
    const timer = window.setTimeout(() => setGrown({ itemId, count: count + MORE_CARDS }));
    return () => clearTimeout(timer);
  }, [itemId, count, total]);
  return Math.min(count, total);
}

export function SlideGrid({ item }: { item: Item }) {
  const liveIndex = useControlStore((s) =>
    s.liveItemId === item.id && s.live.program !== null ? s.live.index : -1,
  );
  const cuedIndex = useControlStore((s) => {
    const cued = s.live.preview?.cued;
    return cued && "itemId" in cued && cued.itemId === item.id ? cued.index : -1;
  });
  const showBackground = useControlStore((s) => s.live.background);
  const fallback = item.background ?? showBackground;
  const [ref, width] = useWidth();
  const { columns, thumbScale } = slideGridLayout(width);
  // The cards show the text as the screens will, in the item's style.
  const { slides, style } = item;
  const count = useCardCount(item.id, slides.length);
  const styled = useMemo(
    () => (style ? slides.map((slide) => ({ ...slide, style })) : slides),
    [slides, style],
  );
  const shown = count < styled.length ? styled.slice(0, count) : styled;
  return (
    <div
      ref={ref}
      data-slide-grid=""
      className="grid"
      style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))`, gap: CARD_GAP_PX }}
    >
      {width > 0 &&
        shown.map((slide, index) => (
          <SlideCard
            key={`${index}:${slide.id}`}
            itemId={item.id}
            slide={slide}
            index={index}
            fallback={fallback}
            thumbScale={thumbScale}
            live={index === liveIndex}
            cued={index === cuedIndex}
          />
        ))}
    </div>
  );
}
