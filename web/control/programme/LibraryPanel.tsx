// The library: a search over titles and lyrics, and every item as a row to select, add to the
// programme or delete.
import { Plus, Search, Trash2 } from "lucide-react";
import { memo, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useShallow } from "zustand/react/shallow";
import type { Item } from "../library/records";
import { useControlStore } from "../store/useControlStore";
import { IconButton } from "../ui/IconButton";
import { startEntryDrag } from "../ui/programmeDrag";
import { RowActions, rowActionButton } from "../ui/RowActions";
import { kindStyles } from "../ui/kindStyles";
import { useSingleRun } from "../ui/useSingleRun";
import { matchLibrary, warmSearchText, type LibraryMatch } from "./libraryFilter";
import { orderLibrary, type LibraryOrder } from "./libraryOrder";
import { VirtualRows } from "../ui/VirtualRows";

const ROW_HEIGHT_PX = 36;
/** Slice of idle time kept free for the browser when warming the search texts. */
const IDLE_MARGIN_MS = 2;
/** Where idle callbacks are missing (older WebKit), a pause between slices of work instead. */
const FALLBACK_SLICE_MS = 8;

/** Prepares every item's search text in idle slices, once per library change. */
function useWarmSearch(sorted: readonly Item[]) {
  useEffect(() => {
    let done = 0;
    let handle = 0;
    const idle = typeof requestIdleCallback === "function";
    const slice = (hasTime: () => boolean) => {
      done = warmSearchText(sorted, done, hasTime);
      if (done < sorted.length) schedule();
    };
    const schedule = () => {
      if (idle)
        handle = requestIdleCallback((d) => slice(() => d.timeRemaining() > IDLE_MARGIN_MS));
      else {
        handle = window.setTimeout(() => {
          const end = performance.now() + FALLBACK_SLICE_MS;
          slice(() => performance.now() < end);
        }, FALLBACK_SLICE_MS);
      }
    };
    schedule();
    return () => (idle ? cancelIdleCallback(handle) : clearTimeout(handle));
  }, [sorted]);
}

const LibraryRow = memo(function LibraryRow({ item, selected }: { item: Item; selected: boolean }) {
  const { select, addToProgramme, deleteItem } = useControlStore(
    useShallow((s) => ({
      select: s.select,
      addToProgramme: s.addToProgramme,
      deleteItem: s.deleteItem,
    })),
  );
  const { icon: Icon, color } = kindStyles[item.kind];
  const once = useSingleRun();
  return (
    <div
      data-library-row={item.id}
      data-selected={selected || undefined}
      draggable
      onDragStart={(e) => startEntryDrag(e.dataTransfer, { type: "item", id: item.id })}
      className={`group relative mx-1.5 h-[34px] rounded-lg ${
        selected ? "select-glow bg-accent/10" : "hover:bg-white/[0.05]"
      }`}
    >
      <button
        type="button"
        onClick={() => select(item.id)}
        className="flex h-full w-full cursor-pointer items-center gap-2 rounded-lg px-2 text-left group-focus-within:pr-[64px] group-hover:pr-[64px]"
      >
        <Icon size={15} aria-hidden style={{ color }} className="shrink-0" />
        <span className="min-w-0 flex-1 truncate text-sm text-[#dfe3ec]">{item.title}</span>
      </button>
      <RowActions>
        <IconButton
          label="Ajouter au programme"
          icon={Plus}
          size={14}
          className={rowActionButton}
          onClick={once(() => addToProgramme(item.id))}
        />
        <IconButton
          label="Supprimer de la bibliothèque"
          icon={Trash2}
          size={14}
          className={`${rowActionButton} hover:text-live`}
          onClick={() => {
            if (window.confirm(`Supprimer « ${item.title} » de la bibliothèque ?`))
              void deleteItem(item.id);
          }}
        />
      </RowActions>
    </div>
  );
});

/**
 * The selected item when it was just added to the library (created, pasted, saved from the
 * Bible tab), so its row can be brought into view; null otherwise.
 */
function useAddedSelection(items: Record<string, Item>, selectedId: string | null) {
  const known = useRef<Record<string, Item>>(items);
  const [added, setAdded] = useState<string | null>(null);
  useEffect(() => {
    const before = known.current;
    known.current = items;
    if (selectedId !== null && items[selectedId] && !before[selectedId]) setAdded(selectedId);
  }, [items, selectedId]);
  return added;
}

/**
 * `actions`: buttons placed at the right of the "Bibliothèque" caption (an import button, for
 * one), so other features can add theirs without touching the list.
 */
export function LibraryPanel({ actions }: { actions?: ReactNode }) {
  const items = useControlStore((s) => s.items);
  const selectedId = useControlStore((s) => s.selectedId);
  const [query, setQuery] = useState("");
  // A saved or imported item moves only itself in the order of the library before it.
  const order = useRef<LibraryOrder | undefined>(undefined);
  const ordered = useMemo(() => orderLibrary(items, order.current), [items]);
  useEffect(() => {
    order.current = ordered;
  }, [ordered]);
  const { sorted, change } = ordered;
  useWarmSearch(sorted);
  // Typing one more letter narrows the previous matches instead of searching the library again;
  // a saved item is matched alone.
  const last = useRef<LibraryMatch | undefined>(undefined);
  const match = useMemo(
    () => matchLibrary(sorted, query, last.current, change),
    [sorted, query, change],
  );
  useEffect(() => {
    last.current = match;
  }, [match]);
  const rows = match.items;
  const added = useAddedSelection(items, selectedId);

  return (
    <section aria-label="Bibliothèque" className="glass flex min-h-0 flex-1 flex-col">
      <div className="flex items-center gap-1.5 px-3 pt-3">
        <h2 className="small-caps flex-1 text-[#7b849a]">Bibliothèque</h2>
        {actions}
      </div>
      <label className="relative mx-3 mt-2 mb-2 block">
        <Search
          size={14}
          aria-hidden
          className="pointer-events-none absolute top-1/2 left-2.5 -translate-y-1/2 text-[#7b849a]"
        />
        <input
          type="search"
          aria-label="Rechercher dans la bibliothèque"
          placeholder="Titre ou paroles…"
          value={query}
          onChange={(e) => setQuery(e.target.value)}
          className="input py-1.5 pl-8"
        />
      </label>
      {rows.length === 0 ? (
        <p className="px-3 py-4 text-center text-sm text-[#7b849a]">Rien ne correspond.</p>
      ) : (
        <VirtualRows
          label="Bibliothèque"
          rows={rows}
          rowHeight={ROW_HEIGHT_PX}
          rowKey={(item) => item.id}
          resetKey={query}
          revealKey={added}
          renderRow={(item) => <LibraryRow item={item} selected={item.id === selectedId} />}
        />
      )}
    </section>
  );
}
