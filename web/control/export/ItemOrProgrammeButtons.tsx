// The two downloads a tab offers: the item alone, or the whole programme. Both wait while one is
// being made, since making one loads code and fonts on the first click.
import { useState } from "react";
import type { LucideIcon } from "lucide-react";
import type { Item } from "../library/records";

type Props = {
  icon: LucideIcon;
  itemLabel: string;
  item: Item;
  programme: Item[];
  programmeName: string;
  make: (title: string, items: Item[]) => Promise<void>;
};

export function ItemOrProgrammeButtons({
  icon: Icon,
  itemLabel,
  item,
  programme,
  programmeName,
  make,
}: Props) {
  const [busy, setBusy] = useState(false);
  const run = (title: string, items: Item[]) => {
    setBusy(true);
    make(title, items)
      .catch(() => undefined)
      .finally(() => setBusy(false));
  };
  return (
    <div className="flex flex-wrap gap-2">
      <button
        type="button"
        className="btn-primary"
        disabled={busy}
        onClick={() => run(item.title, [item])}
      >
        <Icon size={16} aria-hidden />
        {itemLabel}
      </button>
      <button
        type="button"
        className="btn-soft"
        disabled={busy || programme.length === 0}
        onClick={() => run(programmeName, programme)}
      >
        <Icon size={16} aria-hidden />
        Tout le programme ({programme.length} éléments)
      </button>
    </div>
  );
}
