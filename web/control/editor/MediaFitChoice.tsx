// How the pictures of a media item meet the stage: whole, with black bands, or covering it.
import { Maximize, Minimize } from "lucide-react";
import type { MediaFit } from "../../sync/liveState";
import { itemMediaFit, withMediaFit } from "../library/mediaItems";
import type { Item } from "../library/records";
import { useControlStore } from "../store/useControlStore";

const choices: { fit: MediaFit; label: string; title: string; icon: typeof Maximize }[] = [
  { fit: "fit", label: "Ajuster", title: "Image entière, bandes noires si besoin", icon: Minimize },
  { fit: "fill", label: "Remplir", title: "Tout l'écran, bords rognés si besoin", icon: Maximize },
];

export function MediaFitChoice({ item }: { item: Item }) {
  const saveItem = useControlStore((s) => s.saveItem);
  const current = itemMediaFit(item);
  return (
    <div
      role="group"
      aria-label="Cadrage"
      className="flex h-9 items-center gap-0.5 rounded-xl border border-white/10 bg-black/25 p-0.5 text-sm"
    >
      {choices.map(({ fit, label, title, icon: Icon }) => (
        <button
          key={fit}
          type="button"
          title={title}
          aria-pressed={current === fit}
          onClick={() => {
            // Saved only when it changes: a save of the item on air re-sends its slide.
            if (current !== fit) void saveItem(withMediaFit(item, fit));
          }}
          className={`flex h-full items-center gap-1.5 rounded-lg px-2.5 ${
            current === fit ? "bg-accent/25 text-white" : "text-[#9aa3b5] hover:text-[#e8ebf2]"
          }`}
        >
          <Icon size={14} aria-hidden />
          {label}
        </button>
      ))}
    </div>
  );
}
