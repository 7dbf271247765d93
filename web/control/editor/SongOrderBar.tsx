// A song's singing order as chips: dragged, or moved with Alt + arrows, to reorder; a section
// added again for a repeat; a chip taken out. Every change is saved at once.
import { Plus, X } from "lucide-react";
import { useMemo, useRef, useState, type KeyboardEvent } from "react";
import { sectionColors } from "../../sync/liveState";
import { moveInOrder, songOrderOf, type SongPart } from "../library/songOrder";
import type { Item } from "../library/records";
import { useControlStore } from "../store/useControlStore";

const DRAG_TYPE = "application/x-tavelune-order-position";

function OrderChip({
  part,
  position,
  count,
  dropMark,
  onKey,
  onDragMark,
  onDropAt,
  onRemove,
}: {
  part: SongPart;
  position: number;
  count: number;
  dropMark: boolean;
  onKey: (e: KeyboardEvent<HTMLLIElement>) => void;
  onDragMark: (position: number | null) => void;
  onDropAt: (from: number, to: number) => void;
  onRemove: () => void;
}) {
  return (
    <li
      draggable
      tabIndex={0}
      data-order-chip={position}
      aria-label={`${part.label}, ${position + 1} sur ${count}`}
      aria-keyshortcuts="Alt+ArrowLeft Alt+ArrowRight Delete"
      onKeyDown={onKey}
      onDragStart={(e) => {
        e.dataTransfer.setData(DRAG_TYPE, String(position));
        e.dataTransfer.effectAllowed = "move";
      }}
      onDragOver={(e) => {
        if (!e.dataTransfer.types.includes(DRAG_TYPE)) return;
        e.preventDefault();
        onDragMark(position);
      }}
      onDrop={(e) => {
        e.preventDefault();
        onDragMark(null);
        const from = Number(e.dataTransfer.getData(DRAG_TYPE));
        if (Number.isInteger(from)) onDropAt(from, position);
      }}
      onDragEnd={() => onDragMark(null)}
      className={`flex cursor-grab items-center gap-1.5 rounded-full border bg-white/[0.06] py-0.5 pr-1 pl-2.5 text-xs font-medium text-white outline-none focus-visible:ring-2 focus-visible:ring-accent active:cursor-grabbing ${
        dropMark ? "border-accent2" : "border-white/10"
      }`}
    >
      <span
        aria-hidden
        className="size-2 rounded-full"
        style={{ background: sectionColors[part.section] }}
      />
      {part.label}
      <button
        type="button"
        tabIndex={-1}
        aria-label={`Retirer ${part.label}`}
        title={`Retirer ${part.label}`}
        onClick={onRemove}
        className="grid size-4 cursor-pointer place-items-center rounded-full text-[#9aa3b5] hover:bg-white/10 hover:text-live"
      >
        <X size={11} aria-hidden />
      </button>
    </li>
  );
}

export function SongOrderBar({ item }: { item: Item }) {
  const setSongOrder = useControlStore((s) => s.setSongOrder);
  const { parts, order } = useMemo(() => songOrderOf(item), [item]);
  const byKey = useMemo(() => new Map(parts.map((p) => [p.key, p])), [parts]);
  const [dropAt, setDropAt] = useState<number | null>(null);
  const list = useRef<HTMLOListElement>(null);

  const change = (next: string[], focus?: number) => {
    void setSongOrder(item.id, next).then(() => {
      if (focus === undefined) return;
      // The chips are drawn again from the saved song: the focus follows the one moved.
      requestAnimationFrame(() => {
        const chips = list.current?.querySelectorAll<HTMLElement>("[data-order-chip]");
        chips?.[Math.min(focus, chips.length - 1)]?.focus();
      });
    });
  };

  const onKey = (position: number) => (e: KeyboardEvent<HTMLLIElement>) => {
    const step = e.altKey ? { ArrowLeft: -1, ArrowRight: 1 }[e.key] : undefined;
    // The room's keys stay the room's, but for those the chip takes.
    if (step !== undefined) {
      e.preventDefault();
      e.stopPropagation();
      const to = position + step;
      if (to >= 0 && to < order.length) change(moveInOrder(order, position, to), to);
    } else if (e.key === "Delete" || e.key === "Backspace") {
      e.preventDefault();
      e.stopPropagation();
      change(
        order.filter((_, i) => i !== position),
        position,
      );
    }
  };

  return (
    <div
      data-song-order=""
      className="flex flex-wrap items-center gap-x-3 gap-y-2 border-b border-white/[0.06] px-4 py-2"
    >
      <span className="text-[11px] font-semibold tracking-wider text-[#7b849a] uppercase">
        Ordre
      </span>
      <ol ref={list} aria-label="Ordre du chant" className="flex flex-wrap items-center gap-1.5">
        {order.map((key, position) => {
          const part = byKey.get(key);
          return (
            part && (
              <OrderChip
                key={`${position}:${key}`}
                part={part}
                position={position}
                count={order.length}
                dropMark={dropAt === position}
                onKey={onKey(position)}
                onDragMark={setDropAt}
                onDropAt={(from, to) => change(moveInOrder(order, from, to))}
                onRemove={() => change(order.filter((_, i) => i !== position))}
              />
            )
          );
        })}
        {order.length === 0 && <li className="text-xs text-[#7b849a]">Aucune section chantée</li>}
      </ol>
      <div
        role="group"
        aria-label="Ajouter une section"
        className="flex flex-wrap items-center gap-1"
      >
        {parts.map((part) => (
          <button
            key={part.key}
            type="button"
            data-add-section={part.label}
            title={`Ajouter ${part.label} à la fin`}
            onClick={() => change([...order, part.key])}
            className="flex cursor-pointer items-center gap-1 rounded-full border border-dashed border-white/15 px-2 py-0.5 text-[11px] text-[#9aa3b5] hover:border-white/30 hover:text-white"
          >
            <Plus size={11} aria-hidden />
            {part.label}
          </button>
        ))}
      </div>
      <span className="text-[11px] text-[#5f6779]">
        Glisser, ou <kbd className="kbd">Alt</kbd> + <kbd className="kbd">←</kbd>
        <kbd className="kbd">→</kbd> ; <kbd className="kbd">Suppr</kbd> retire
      </span>
    </div>
  );
}
