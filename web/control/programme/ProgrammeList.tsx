// The programme: its rows in order, reorderable with the row buttons or by dragging; rows marked
// with Ctrl / Shift + click are removed together. A library row, a Bible passage or a media card
// dropped on it is added where the line between two rows shows.
import { ChevronDown, ChevronUp, X } from "lucide-react";
import {
  memo,
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type DragEvent,
} from "react";
import { useShallow } from "zustand/react/shallow";
import { mediaItemFromRecord } from "../library/mediaItems";
import type { Item } from "../library/records";
import { newId } from "../../sync/newId";
import { useControlStore } from "../store/useControlStore";
import { IconButton } from "../ui/IconButton";
import { RowActions, rowActionButton } from "../ui/RowActions";
import { KindTile } from "../ui/KindTile";
import {
  droppedEntry,
  insertPosition,
  PROGRAMME_ENTRY_DRAG,
  PROGRAMME_ROW_DRAG,
  programmeTakes,
  type EntryDrag,
} from "../ui/programmeDrag";
import { dropPosition, programmeRowDetail, programmeRows } from "./programmeRows";
import { markHow, markRow, noMarks, type MarkHow, type RowMarks } from "./rowMarks";

type DropMark = { over: number; after: boolean } | null;
type DropAt = (drag: DataTransfer, over: number, after: boolean) => void;

/** Adds what was dropped at entry `at`, through the store's actions; false when nothing was. */
function addEntry(entry: EntryDrag, at: number): Promise<boolean> {
  const { items, media, addToProgramme, saveItem } = useControlStore.getState();
  if (entry.type === "item")
    return items[entry.id] ? addToProgramme(entry.id, at) : Promise.resolve(false);
  if (entry.type === "passage") return saveItem({ ...entry.item, id: newId() }, true, at);
  const record = media.find((m) => m.id === entry.id);
  return record ? saveItem(mediaItemFromRecord(record), true, at) : Promise.resolve(false);
}

/** A dragged row is moved, anything else from the room is added. */
function dropEffect(types: readonly string[]): "move" | "copy" {
  return types.includes(PROGRAMME_ROW_DRAG) ? "move" : "copy";
}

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
  onDropAt: DropAt;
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
        e.dataTransfer.setData(PROGRAMME_ROW_DRAG, String(position));
        e.dataTransfer.effectAllowed = "move";
      }}
      onDragOver={(e) => {
        if (!programmeTakes(e.dataTransfer.types)) return;
        e.preventDefault();
        // The row's own mark, not the list's "at the end" below it.
        e.stopPropagation();
        e.dataTransfer.dropEffect = dropEffect(e.dataTransfer.types);
        onDragMark({ over: position, after: lowerHalf(e) });
      }}
      onDrop={(e) => {
        if (!programmeTakes(e.dataTransfer.types)) return;
        e.preventDefault();
        e.stopPropagation();
        onDragMark(null);
        onDropAt(e.dataTransfer, position, lowerHalf(e));
      }}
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

  const onDropAt = useCallback<DropAt>(
    (drag, over, after) => {
      if (drag.types.includes(PROGRAMME_ROW_DRAG)) {
        const from = Number(drag.getData(PROGRAMME_ROW_DRAG));
        const to = dropPosition(from, over, after);
        if (Number.isInteger(from) && to !== from) void moveProgramme(from, to);
        return;
      }
      const entry = droppedEntry(drag.getData(PROGRAMME_ENTRY_DRAG));
      if (entry) void addEntry(entry, insertPosition(over, after));
    },
    [moveProgramme],
  );

  // A drag that ends anywhere (dropped elsewhere, or cancelled with Échap) leaves no mark.
  useEffect(() => {
    if (!mark) return;
    const clear = () => setMark(null);
    window.addEventListener("dragend", clear);
    window.addEventListener("drop", clear);
    return () => {
      window.removeEventListener("dragend", clear);
      window.removeEventListener("drop", clear);
    };
  }, [mark]);

  // Below the last row (or on the empty programme): at the end. Between two rows (their gap),
  // the mark the pointer last made stays.
  const last = rows.at(-1)?.position ?? -1;
  const endZone = {
    onDragOver: (e: DragEvent<HTMLDivElement>) => {
      if (!programmeTakes(e.dataTransfer.types)) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = dropEffect(e.dataTransfer.types);
      const lastRow = list.current?.lastElementChild?.getBoundingClientRect();
      if (!lastRow || e.clientY > lastRow.bottom) setMark({ over: last, after: true });
    },
    onDragLeave: (e: DragEvent<HTMLDivElement>) => {
      if (!e.currentTarget.contains(e.relatedTarget as Node | null)) setMark(null);
    },
    onDrop: (e: DragEvent<HTMLDivElement>) => {
      if (!programmeTakes(e.dataTransfer.types)) return;
      e.preventDefault();
      const at = mark ?? { over: last, after: true };
      setMark(null);
      onDropAt(e.dataTransfer, at.over, at.after);
    },
  };

  if (rows.length === 0) {
    return (
      <div {...endZone} data-programme-drop="" className="h-full p-1.5">
        <p
          className={`rounded-xl px-3 py-6 text-center text-sm text-[#7b849a] ${
            mark ? "border-2 border-dashed border-accent2/70" : "border-2 border-transparent"
          }`}
        >
          Ajoutez des éléments depuis la bibliothèque.
        </p>
      </div>
    );
  }
  return (
    <div {...endZone} data-programme-drop="" className="min-h-full">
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
    </div>
  );
}
