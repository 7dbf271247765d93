// The programme: its rows in order, reorderable with the row buttons or by dragging; rows marked
// with Ctrl / Shift + click are removed together.
import { ChevronDown, ChevronUp, X } from "lucide-react";
import {
  memo,
  useCallback,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type DragEvent,
} from "react";
import { useShallow } from "zustand/react/shallow";
import type { Item } from "../library/records";
import { useControlStore } from "../store/useControlStore";
import { IconButton } from "../ui/IconButton";
import { RowActions, rowActionButton } from "../ui/RowActions";
import { KindTile } from "../ui/KindTile";
import { dropPosition, programmeRowDetail, programmeRows } from "./programmeRows";
import { markHow, markRow, noMarks, type MarkHow, type RowMarks } from "./rowMarks";

const DRAG_TYPE = "application/x-tavelune-programme-position";
type DropMark = { over: number; after: boolean } | null;

const ProgrammeRow = memo(function ProgrammeRow({
  item,
  position,
  selected,
  live,
  marked,
  mark,
  onDragMark,
  onDropAt,
  onMark,
}: {
  item: Item;
  position: number;
  selected: boolean;
  live: boolean;
  /** One of several rows marked together. */
  marked: boolean;
  mark: "before" | "after" | null;
  onDragMark: (mark: DropMark) => void;
  onDropAt: (from: number, over: number, after: boolean) => void;
  onMark: (position: number, how: MarkHow) => void;
}) {
  const { select, moveProgramme, removeFromProgramme } = useControlStore(
    useShallow((s) => ({
      select: s.select,
      moveProgramme: s.moveProgramme,
      removeFromProgramme: s.removeFromProgramme,
    })),
  );
  const lowerHalf = (e: DragEvent<HTMLLIElement>) => {
    const box = e.currentTarget.getBoundingClientRect();
    return e.clientY > box.top + box.height / 2;
  };
  return (
    <li
      draggable
      data-programme-row={position}
      data-selected={selected || undefined}
      data-marked={marked || undefined}
      onDragStart={(e) => {
        e.dataTransfer.setData(DRAG_TYPE, String(position));
        e.dataTransfer.effectAllowed = "move";
      }}
      onDragOver={(e) => {
        if (!e.dataTransfer.types.includes(DRAG_TYPE)) return;
        e.preventDefault();
        onDragMark({ over: position, after: lowerHalf(e) });
      }}
      onDrop={(e) => {
        const from = Number(e.dataTransfer.getData(DRAG_TYPE));
        e.preventDefault();
        onDragMark(null);
        if (Number.isInteger(from)) onDropAt(from, position, lowerHalf(e));
      }}
      onDragEnd={() => onDragMark(null)}
      className={`group relative rounded-xl transition-colors ${
        selected ? "select-glow bg-accent/10" : "hover:bg-white/[0.05]"
      } ${marked ? "ring-1 ring-accent2/70" : ""}`}
    >
      {mark && (
        <span
          aria-hidden
          className={`absolute inset-x-2 h-0.5 rounded bg-accent2 ${mark === "before" ? "-top-px" : "-bottom-px"}`}
        />
      )}
      <button
        type="button"
        onClick={(e) => {
          const how = markHow(e);
          onMark(position, how);
          if (how === "only") select(item.id);
        }}
        className="flex w-full cursor-pointer items-center gap-2.5 rounded-xl px-2 py-1.5 text-left group-focus-within:pr-[88px] group-hover:pr-[88px]"
      >
        <KindTile kind={item.kind} />
        <span className="min-w-0 flex-1">
          <span className="block truncate text-sm font-medium text-white">{item.title}</span>
          <span className="block truncate text-[11px] text-[#7b849a]">
            {programmeRowDetail(item)}
          </span>
        </span>
        {live && (
          <span
            title="En direct"
            data-live-dot=""
            className="on-air-pulse mr-1 size-2 shrink-0 rounded-full bg-live"
          />
        )}
      </button>
      <RowActions>
        <IconButton
          label="Monter"
          icon={ChevronUp}
          size={14}
          className={rowActionButton}
          // Out of range at either end, where the store's move does nothing.
          onClick={() => moveProgramme(position, position - 1)}
        />
        <IconButton
          label="Descendre"
          icon={ChevronDown}
          size={14}
          className={rowActionButton}
          onClick={() => moveProgramme(position, position + 1)}
        />
        <IconButton
          label="Retirer du programme"
          icon={X}
          size={14}
          className={`${rowActionButton} hover:text-live`}
          onClick={() => removeFromProgramme(position)}
        />
      </RowActions>
    </li>
  );
});

export function ProgrammeList() {
  const items = useControlStore((s) => s.items);
  const programme = useControlStore((s) => s.programme);
  const selectedId = useControlStore((s) => s.selectedId);
  const liveItemId = useControlStore((s) => (s.live.program === null ? null : s.liveItemId));
  const moveProgramme = useControlStore((s) => s.moveProgramme);
  const removeFromProgramme = useControlStore((s) => s.removeFromProgramme);
  const rows = useMemo(() => programmeRows(programme, items), [programme, items]);
  const [mark, setMark] = useState<DropMark>(null);
  const list = useRef<HTMLOListElement>(null);
  // Positions name other entries once the programme changed: marks hold for the one they were
  // made on only.
  const [marking, setMarking] = useState<{ on: string[]; marks: RowMarks }>({
    on: programme.itemIds,
    marks: noMarks,
  });
  const marks = marking.on === programme.itemIds ? marking.marks : noMarks;
  const onMark = useCallback(
    (position: number, how: MarkHow) =>
      setMarking((was) => ({
        on: programme.itemIds,
        marks: markRow(was.on === programme.itemIds ? was.marks : noMarks, position, how),
      })),
    [programme.itemIds],
  );
  const several = marks.positions.size > 1;

  // Entries are added at the end: the new one is brought into view, also on a short screen where
  // the programme is scrolled.
  const count = programme.itemIds.length;
  const counted = useRef(count);
  useLayoutEffect(() => {
    const grew = count > counted.current;
    counted.current = count;
    if (grew) list.current?.lastElementChild?.scrollIntoView({ block: "nearest" });
  }, [count]);

  const onDropAt = useCallback(
    (from: number, over: number, after: boolean) => {
      const to = dropPosition(from, over, after);
      if (to !== from) void moveProgramme(from, to);
    },
    [moveProgramme],
  );

  if (rows.length === 0) {
    return (
      <p className="px-3 py-6 text-center text-sm text-[#7b849a]">
        Ajoutez des éléments depuis la bibliothèque.
      </p>
    );
  }
  return (
    <>
      {several && (
        <div
          role="toolbar"
          aria-label="Sélection du programme"
          className="sticky top-0 z-10 mx-1.5 mt-1.5 flex items-center gap-2 rounded-xl bg-[#1a1f2b] px-2.5 py-1.5 text-xs text-[#c9cfdb]"
        >
          <span className="flex-1 whitespace-nowrap">{marks.positions.size} sélectionnés</span>
          <button
            type="button"
            className="btn-soft px-2 py-1 text-xs"
            onClick={() => setMarking({ on: programme.itemIds, marks: noMarks })}
          >
            Annuler
          </button>
          <button
            type="button"
            aria-label="Retirer la sélection"
            title="Retirer la sélection du programme"
            className="btn-soft px-2 py-1 text-xs hover:text-live"
            onClick={() => void removeFromProgramme(...marks.positions)}
          >
            Retirer
          </button>
        </div>
      )}
      <ol ref={list} aria-label="Programme" className="flex flex-col gap-0.5 p-1.5">
        {rows.map(({ item, position }) => (
          <ProgrammeRow
            key={position}
            item={item}
            position={position}
            selected={item.id === selectedId}
            live={item.id === liveItemId}
            marked={several && marks.positions.has(position)}
            mark={mark?.over === position ? (mark.after ? "after" : "before") : null}
            onDragMark={setMark}
            onDropAt={onDropAt}
            onMark={onMark}
          />
        ))}
      </ol>
    </>
  );
}
