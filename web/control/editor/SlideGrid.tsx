// The selected item's slides as cards, the one on air ringed and badged.
import type { Item } from "../library/records";
import { useControlStore } from "../library/useControlStore";
import { SlideCard } from "./SlideCard";

export function SlideGrid({ item }: { item: Item }) {
  const liveIndex = useControlStore((s) =>
    s.liveItemId === item.id && s.live.program !== null ? s.live.index : -1,
  );
  const showBackground = useControlStore((s) => s.live.background);
  const fallback = item.background ?? showBackground;
  return (
    <div className="grid grid-cols-[repeat(auto-fill,minmax(230px,1fr))] gap-4" data-slide-grid="">
      {item.slides.map((slide, index) => (
        <SlideCard
          key={`${index}:${slide.id}`}
          itemId={item.id}
          slide={slide}
          index={index}
          fallback={fallback}
          live={index === liveIndex}
        />
      ))}
    </div>
  );
}
