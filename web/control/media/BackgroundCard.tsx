// One background to choose: a 16:9 preview with its caption, marked while it is the show-wide one.
import { Check } from "lucide-react";
import type { DragEvent, ReactNode } from "react";
import { BackgroundView } from "../../render/BackgroundView";
import { StagePreview } from "../../render/StagePreview";
import type { Background } from "../../sync/liveState";

export function BackgroundCard({
  background,
  still,
  caption,
  active,
  onChoose,
  badge,
  onDragStart,
  children,
}: {
  background: Background;
  still: boolean;
  caption: string;
  active: boolean;
  onChoose: () => void;
  /** Shown over the preview's corner (the film badge). */
  badge?: ReactNode;
  /** Extra controls over the card (the remove button). */
  children?: ReactNode;
  /** Given, the card can be dragged (a media card onto the programme). */
  onDragStart?: (event: DragEvent) => void;
}) {
  return (
    <div
      className="group relative"
      data-background-card={caption}
      data-active={active || undefined}
      draggable={onDragStart !== undefined}
      onDragStart={onDragStart}
    >
      <button
        type="button"
        onClick={onChoose}
        aria-pressed={active}
        className={`block w-full overflow-hidden rounded-xl border bg-black/30 text-left transition-transform hover:-translate-y-0.5 ${
          active ? "select-glow border-accent" : "border-white/8"
        }`}
      >
        <StagePreview rounded={false}>
          <BackgroundView bg={background} still={still} />
        </StagePreview>
        <span className="flex items-center gap-1.5 px-3 py-2 text-xs font-medium text-[#c9cfdb]">
          {active && <Check size={13} className="shrink-0 text-accent" aria-label="Actif" />}
          <span className="min-w-0 truncate">{caption}</span>
        </span>
      </button>
      {badge}
      {children}
    </div>
  );
}
