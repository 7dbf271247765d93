// The command palette (Ctrl+K): finds items, shows a typed Bible reference live, runs the room's
// actions and switches the theme. Its typed text outlives closing; only running an entry clears it.
import * as Dialog from "@radix-ui/react-dialog";
import { Command, defaultFilter } from "cmdk";
import { Search } from "lucide-react";
import { useMemo, useState } from "react";
import { useControlStore } from "../library/useControlStore";
import { runRoomAction } from "../room/roomActions";
import {
  itemEntries,
  paletteGroups,
  rankPalette,
  type PaletteEffect,
  type PaletteEntry,
} from "./paletteEntries";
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

export function CommandPalette() {
  const isOpen = useControlStore((s) => s.modal === "palette");
  const items = useControlStore((s) => s.items);
  const codes = useControlStore((s) => s.bibles.map((b) => b.code).join("\n"));
  const [search, setSearch] = useState("");
  // Built while the palette is open only: a large library costs nothing to the room otherwise.
  const itemList = useMemo(() => (isOpen ? itemEntries(items) : []), [isOpen, items]);
  const groups = useMemo(
    () =>
      rankPalette(
        paletteGroups(search, codes === "" ? [] : codes.split("\n"), itemList),
        search,
        defaultFilter,
      ),
    [search, codes, itemList],
  );

  const run = (entry: PaletteEntry) => {
    useControlStore.getState().open(null);
    setSearch("");
    runEffect(entry.effect);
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
          <Command label="Palette de commandes" loop shouldFilter={false}>
            <div className="flex items-center gap-2.5 border-b border-white/[0.08] px-4">
              <Search size={17} aria-hidden className="shrink-0 text-[#7b849a]" />
              <Command.Input
                autoFocus
                value={search}
                onValueChange={setSearch}
                placeholder="Chant, verset (Jn 3:16), action…"
                className="h-13 min-w-0 flex-1 bg-transparent text-[15px] text-white outline-none placeholder:text-[#6b7386]"
              />
              <kbd className="kbd">Échap</kbd>
            </div>
            <Command.List className="palette-list">
              <Command.Empty className="px-4 py-6 text-center text-sm text-[#7b849a]">
                Aucun résultat.
              </Command.Empty>
              {groups.map((group) => (
                <Command.Group key={group.id} value={group.id} heading={group.heading}>
                  {group.entries.map((entry) => (
                    <EntryRow key={entry.value} entry={entry} onRun={run} />
                  ))}
                </Command.Group>
              ))}
            </Command.List>
          </Command>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
