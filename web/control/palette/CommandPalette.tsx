// The command palette (Ctrl+K): finds items, shows a typed Bible reference live, runs the room's
// actions and switches the theme. Its typed text outlives closing; only running an entry clears it.
import * as Dialog from "@radix-ui/react-dialog";
import { Command } from "cmdk";
import { Search } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { useControlStore } from "../store/useControlStore";
import { runRoomAction } from "../actions/roomActions";
import {
  itemEntries,
  paletteGroups,
  planEntries,
  PALETTE_GROUP_LIMIT,
  rankPalette,
  type PaletteEffect,
  type PaletteEntry,
} from "./paletteEntries";
import { paletteScore } from "./paletteScore";
import { SYNC_SCORED_ENTRIES, useEntryScores } from "./useEntryScores";

/** Keys that move the menu's choice along the list. */
const MOVE_KEYS = new Set(["ArrowUp", "ArrowDown", "Home", "End", "PageUp", "PageDown"]);
import "./palette.css";

function runEffect(effect: PaletteEffect): void {
  const store = useControlStore.getState();
  switch (effect.type) {
    case "scripture":
      store.showScripture(effect.reference);
      return;
    case "bibleTab":
      return store.setTab("bible");
    case "select":
      return store.select(effect.itemId);
    case "plan":
      return void store.switchPlan(effect.planId);
    case "action":
      return runRoomAction(store, effect.action);
    case "background":
      return store.setBackground({ type: "preset", id: effect.themeId });
  }
}

function EntryRow({ entry, onRun }: { entry: PaletteEntry; onRun: (e: PaletteEntry) => void }) {
  const Icon = entry.icon;
  return (
    <Command.Item value={entry.value} onSelect={() => onRun(entry)} className="palette-item">
      <Icon size={16} aria-hidden style={{ color: entry.color }} className="shrink-0" />
      <span className="min-w-0 flex-1 truncate">
        {entry.label}
        {entry.strong !== undefined && <strong className="text-white">{entry.strong}</strong>}
        {entry.labelAfter}
      </span>
      {entry.hint !== undefined && <span className="palette-hint">{entry.hint}</span>}
    </Command.Item>
  );
}

const noEntries: PaletteEntry[] = [];
/**
 * The menu still scores every row it mounts, with its own slow scorer, though it neither filters
 * nor sorts by that score here: rows of long lyrics made each keystroke pay for it.
 */
const unscored = () => 1;

export function CommandPalette() {
  const isOpen = useControlStore((s) => s.modal === "palette");
  const items = useControlStore((s) => s.items);
  const codes = useControlStore((s) => s.bibles.map((b) => b.code).join("\n"));
  const otherPlans = useControlStore((s) => s.otherPlans);
  const planList = useMemo(() => planEntries(otherPlans), [otherPlans]);
  const [search, setSearch] = useState("");
  // Built when the palette first opens on a library, then kept while the library is unchanged:
  // a large library costs the room nothing until the palette is used.
  const built = useRef<{ items: typeof items; list: PaletteEntry[] } | null>(null);
  if (isOpen && built.current?.items !== items) built.current = { items, list: itemEntries(items) };
  const itemList = isOpen && built.current ? built.current.list : noEntries;
  const itemValues = useMemo(() => itemList.map((e) => e.value), [itemList]);
  const itemScores = useEntryScores(itemValues, search, PALETTE_GROUP_LIMIT);
  const groups = useMemo(
    () =>
      rankPalette(
        paletteGroups(search, codes === "" ? [] : codes.split("\n"), itemList, planList),
        search,
        (group) =>
          group.id === "items"
            ? itemScores.scores
            : group.entries.map((e) => paletteScore(e.value, search)),
      ),
    [search, codes, itemList, planList, itemScores.scores],
  );
  const run = useCallback((entry: PaletteEntry) => {
    useControlStore.getState().open(null);
    setSearch("");
    runEffect(entry.effect);
  }, []);

  // Enter while a large library is still being scored runs the first entry once it is. Its
  // scores land after the keystroke, when the menu has already chosen its first row from the
  // list before them: so in a large library Enter runs the first entry of the ranking itself,
  // unless the operator has moved along the list since the last keystroke.
  const [enterHeld, setEnterHeld] = useState(false);
  const moved = useRef(false);
  const large = itemValues.length > SYNC_SCORED_ENTRIES;
  const first = groups[0]?.entries[0];
  useEffect(() => {
    if (!enterHeld || itemScores.pending) return;
    setEnterHeld(false);
    if (first) run(first);
  }, [enterHeld, itemScores.pending, first, run]);
  const holdEnter = (e: KeyboardEvent) => {
    if (MOVE_KEYS.has(e.key)) moved.current = true;
    if (e.key !== "Enter" || !(itemScores.pending || (large && !moved.current))) return;
    e.preventDefault();
    setEnterHeld(true);
  };
  const type = (text: string) => {
    moved.current = false;
    setSearch(text);
  };

  return (
    <Dialog.Root
      open={isOpen}
      onOpenChange={(open) => !open && useControlStore.getState().open(null)}
    >
      <Dialog.Portal>
        <Dialog.Overlay className="palette-overlay" />
        <Dialog.Content
          className="palette-panel"
          aria-label="Palette de commandes"
          aria-describedby={undefined}
          // Escape goes through the room's key listener, the one door for keys.
          onEscapeKeyDown={(e) => e.preventDefault()}
        >
          <Dialog.Title className="sr-only">Palette de commandes</Dialog.Title>
          {/* The menu's own scorer ranks the entries here: its group reordering looks groups up
              by an id they do not carry, so it never moves them. */}
          <Command
            label="Palette de commandes"
            loop
            vimBindings={false}
            shouldFilter={false}
            filter={unscored}
            onKeyDown={holdEnter}
          >
            <div className="flex items-center gap-2.5 border-b border-white/[0.08] px-4">
              <Search size={17} aria-hidden className="shrink-0 text-[#7b849a]" />
              <Command.Input
                autoFocus
                value={search}
                onValueChange={type}
                placeholder="Chant, verset (Jn 3:16), action…"
                className="h-13 min-w-0 flex-1 bg-transparent text-[15px] text-white outline-none placeholder:text-[#6b7386]"
              />
              <kbd className="kbd">Échap</kbd>
            </div>
            <Command.List
              className="palette-list"
              // The text the drawn ranking is for, once every entry is scored (for tests).
              data-scored={itemScores.pending ? undefined : search}
            >
              <Command.Empty className="px-4 py-6 text-center text-sm text-[#7b849a]">
                Aucun résultat.
              </Command.Empty>
              {groups.map((group) => (
                <Command.Group key={group.id} value={group.id} heading={group.heading}>
                  {group.entries.map((entry) => (
                    <EntryRow key={entry.value} entry={entry} onRun={run} />
                  ))}
                  {group.more !== undefined && (
                    <p className="px-2.5 pt-1 pb-2 text-xs text-[#7b849a]">
                      … et {group.more} autres : précisez la recherche
                    </p>
                  )}
                </Command.Group>
              ))}
            </Command.List>
          </Command>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
