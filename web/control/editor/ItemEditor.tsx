// The centre column's editor of the selected item: title, background, actions and its slides.
import { ClipboardPaste, FileDown, PenLine, Plus, Save } from "lucide-react";
import { useState } from "react";
import { isTransientItemId, type Item } from "../library/records";
import { useControlStore } from "../store/useControlStore";
import { kindStyles } from "../ui/kindStyles";
import { KindTile } from "../ui/KindTile";
import { LabelButton } from "../ui/LabelButton";
import { useSingleRun } from "../ui/useSingleRun";
import { ItemBackgroundPicker } from "./ItemBackgroundPicker";
import { MediaFitChoice } from "./MediaFitChoice";
import { SlideEditor } from "./SlideEditor";
import { SlideGrid } from "./SlideGrid";
import { SongOrderBar } from "./SongOrderBar";
import { TextStyleBar } from "./TextStyleBar";
import { styled } from "../library/slideOnAir";

function EmptyEditor() {
  const open = useControlStore((s) => s.open);
  return (
    <div className="glass flex h-full flex-col items-center justify-center gap-4 p-6 text-center">
      <p className="text-sm text-[#9aa3b5]">
        Sélectionnez un élément du programme ou de la bibliothèque.
      </p>
      <LabelButton
        label="Coller un chant"
        icon={ClipboardPaste}
        iconSize={16}
        className="btn-primary"
        onClick={() => open("paste")}
      />
    </div>
  );
}

function TitleField({ item }: { item: Item }) {
  const saveItem = useControlStore((s) => s.saveItem);
  const [title, setTitle] = useState(item.title);
  return (
    <input
      aria-label="Titre"
      value={title}
      onChange={(e) => setTitle(e.target.value)}
      onKeyDown={(e) => {
        if (e.key === "Enter") e.currentTarget.blur();
      }}
      onBlur={() => {
        const trimmed = title.trim();
        const current = useControlStore.getState().items[item.id];
        if (current && trimmed !== "" && trimmed !== current.title)
          void saveItem({ ...current, title: trimmed });
        else setTitle(current?.title ?? item.title);
      }}
      className="w-full min-w-0 rounded-lg border border-transparent bg-transparent px-1.5 py-0.5 font-display text-xl font-semibold text-white outline-none hover:border-white/10 focus:border-accent focus:bg-black/25"
    />
  );
}

function EditorHeader({ item }: { item: Item }) {
  const n = item.slides.length;
  const previewing = useControlStore((s) => s.live.preview !== undefined);
  return (
    <div className="flex min-w-0 flex-[1_1_420px] items-center gap-3">
      <KindTile kind={item.kind} size={40} />
      <div className="min-w-0 flex-1">
        {/* Rebuilt when another item is selected, or when the title changes elsewhere. */}
        <TitleField key={`${item.id}:${item.title}`} item={item} />
        <p className="truncate px-1.5 text-xs text-[#7b849a]">
          {kindStyles[item.kind].label} · {n} diapositive{n > 1 ? "s" : ""} · clic ={" "}
          {previewing ? "aperçu" : "direct"}, <kbd className="kbd">1</kbd>–
          <kbd className="kbd">9</kbd> au clavier
        </p>
      </div>
    </div>
  );
}

function EditorActions({
  item,
  editing,
  onToggleEditing,
}: {
  item: Item;
  editing: boolean;
  onToggleEditing: () => void;
}) {
  const inProgramme = useControlStore((s) => s.programme.itemIds.includes(item.id));
  const { saveItem, addToProgramme, open } = useControlStore.getState();
  const transient = isTransientItemId(item.id);
  const once = useSingleRun();
  return (
    <div className="flex shrink-0 flex-wrap items-center gap-2">
      {transient && (
        <LabelButton label="Enregistrer" icon={Save} onClick={once(() => saveItem(item, true))} />
      )}
      {!transient && !inProgramme && (
        <LabelButton label="Programme" icon={Plus} onClick={once(() => addToProgramme(item.id))} />
      )}
      {item.kind === "song" && !transient && (
        <LabelButton
          label="Paroles"
          icon={ClipboardPaste}
          onClick={() => open("paste", { itemId: item.id })}
        />
      )}
      {(item.kind === "announcement" ||
        item.kind === "countdown" ||
        (item.kind === "song" && !transient)) && (
        <LabelButton
          label="Modifier"
          icon={PenLine}
          aria-pressed={editing}
          className={`btn-soft ${editing ? "select-glow" : ""}`}
          onClick={onToggleEditing}
        />
      )}
      <LabelButton
        label="Exporter"
        icon={FileDown}
        onClick={() => open("export", { itemId: item.id })}
      />
    </div>
  );
}

export function ItemEditor() {
  const item = useControlStore((s) => (s.selectedId === null ? undefined : s.items[s.selectedId]));
  // The slide editor belongs to the item it was opened on; selecting another item closes it.
  const [editingId, setEditingId] = useState<string | null>(null);
  if (!item) return <EmptyEditor />;
  const editing = editingId === item.id;
  return (
    <div className="glass flex h-full min-h-0 flex-col" data-item-editor={item.id}>
      <div className="flex flex-wrap items-center gap-3 border-b border-white/[0.06] px-4 py-3">
        <EditorHeader item={item} />
        {item.kind === "media" ? (
          <MediaFitChoice item={item} />
        ) : (
          <ItemBackgroundPicker item={item} />
        )}
        {styled(item) && !isTransientItemId(item.id) && <TextStyleBar item={item} />}
        <EditorActions
          item={item}
          editing={editing}
          onToggleEditing={() => setEditingId(editing ? null : item.id)}
        />
      </div>
      {item.kind === "song" && !isTransientItemId(item.id) && <SongOrderBar item={item} />}
      <div className="min-h-0 flex-1 overflow-y-auto p-4 [scrollbar-gutter:stable]">
        {editing && <SlideEditor item={item} onClose={() => setEditingId(null)} />}
        <SlideGrid item={item} />
      </div>
    </div>
  );
}
