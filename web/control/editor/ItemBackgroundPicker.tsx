// The item-wide background: one theme for the item and all its slides, or the show-wide one.
import { Palette } from "lucide-react";
import { themes } from "../../render/themes";
import { isTransientItemId, type Item } from "../library/records";
import { useControlStore } from "../store/useControlStore";
import { itemBackgroundValue, withItemBackground } from "./itemBackground";

export function ItemBackgroundPicker({ item }: { item: Item }) {
  const previewItem = useControlStore((s) => s.previewItem);
  const saveItem = useControlStore((s) => s.saveItem);
  return (
    <label
      title="Fond de cet élément"
      className="flex h-9 items-center gap-1.5 rounded-xl border border-white/10 bg-black/25 pl-2.5 text-sm"
    >
      <Palette size={15} aria-hidden className="shrink-0 text-[#9aa3b5]" />
      <select
        aria-label="Fond de cet élément"
        value={itemBackgroundValue(item)}
        onChange={(e) => {
          const next = withItemBackground(item, e.target.value);
          // The transient scripture item is never stored: it only changes in memory.
          if (isTransientItemId(item.id)) previewItem(next);
          else void saveItem(next);
        }}
        className="h-full cursor-pointer rounded-r-xl bg-transparent pr-2 text-[#e8ebf2] outline-none"
      >
        <option value="">Fond global</option>
        {themes.map((t) => (
          <option key={t.id} value={t.id}>
            {t.name}
          </option>
        ))}
      </select>
    </label>
  );
}
