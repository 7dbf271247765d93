// "Publier & exporter": the programme and the targeted item as files that live outside the show
// (PDF, Markdown, a stand-alone slideshow, the item file) and verse cards for social networks.
import { useMemo, useState } from "react";
import { Share2 } from "lucide-react";
import { useShallow } from "zustand/react/shallow";
import { DialogFrame } from "../ui/DialogFrame";
import type { Item } from "../library/records";
import { useControlStore } from "../store/useControlStore";
import { CardEditor } from "./CardEditor";
import { OpenLyricsTab } from "./OpenLyricsTab";
import { PdfTab } from "./PdfTab";
import { SlideshowTab } from "./SlideshowTab";
import { MarkdownTab, ItemFileTab } from "./TextTabs";

type TabKey = "card" | "pdf" | "markdown" | "html" | "openlyrics" | "json";

const tabLabels: Record<TabKey, string> = {
  card: "Carte verset",
  pdf: "PDF",
  markdown: "Markdown / texte",
  html: "Diaporama HTML",
  openlyrics: "OpenLyrics",
  json: "JSON",
};

export default function ExportDialog() {
  const target = useControlStore((s) => s.exportTarget);
  const item = useControlStore((s) =>
    target && "itemId" in target ? s.items[target.itemId] : undefined,
  );
  const plan = useControlStore((s) => s.programme);
  const programmeName = plan.name;
  const programmeIds = useControlStore(useShallow((s) => s.programme.itemIds));
  const items = useControlStore((s) => s.items);
  const programme = useMemo(
    () => programmeIds.map((id) => items[id]).filter((i): i is Item => i !== undefined),
    [programmeIds, items],
  );
  const library = useMemo(() => Object.values(items), [items]);
  const cardSlides = useMemo(
    () =>
      target && "slide" in target
        ? [target.slide]
        : (item?.slides.filter((s) => s.kind === "scripture") ?? []),
    [target, item],
  );

  const tabs: TabKey[] = [
    ...(cardSlides.length ? (["card"] as const) : []),
    ...(item ? (["pdf", "markdown", "html"] as const) : []),
    ...(item?.kind === "song" ? (["openlyrics"] as const) : []),
    ...(item ? (["json"] as const) : []),
  ];
  const [chosen, setChosen] = useState<TabKey>(cardSlides.length ? "card" : "pdf");
  const tab = tabs.includes(chosen) ? chosen : tabs[0];
  const subtitle =
    item?.title ?? (target && "slide" in target ? target.slide.text.reference : undefined) ?? "";

  return (
    <DialogFrame title="Publier & exporter" subtitle={subtitle} icon={Share2} wide>
      {tabs.length > 1 && (
        <div
          role="tablist"
          aria-label="Formats"
          className="mb-4 flex flex-wrap gap-1 rounded-xl bg-white/[0.04] p-1"
        >
          {tabs.map((key) => (
            <button
              key={key}
              type="button"
              role="tab"
              aria-selected={tab === key}
              onClick={() => setChosen(key)}
              className={`cursor-pointer rounded-lg px-3 py-1.5 text-sm font-medium transition-colors ${
                tab === key ? "bg-accent/25 text-white" : "text-[#9aa3b5] hover:text-white"
              }`}
            >
              {tabLabels[key]}
            </button>
          ))}
        </div>
      )}
      {/* One height for every tab, so the dialog does not jump when the operator switches. */}
      <div className="min-h-[min(56vh,600px)]">
        {tab === undefined && (
          <p className="text-sm text-[#9aa3b5]">
            {target
              ? "Cet élément n’existe plus dans la bibliothèque."
              : "Aucun élément à exporter."}
          </p>
        )}
        {tab === "card" && <CardEditor slides={cardSlides} />}
        {tab === "pdf" && item && (
          <PdfTab item={item} programme={programme} programmeName={programmeName} />
        )}
        {tab === "markdown" && item && (
          <MarkdownTab item={item} programme={programme} programmeName={programmeName} />
        )}
        {tab === "html" && item && (
          <SlideshowTab item={item} programme={programme} programmeName={programmeName} />
        )}
        {tab === "openlyrics" && item && (
          <OpenLyricsTab
            item={item}
            programme={programme}
            programmeName={programmeName}
            library={library}
          />
        )}
        {tab === "json" && item && <ItemFileTab item={item} programme={programme} plan={plan} />}
      </div>
    </DialogFrame>
  );
}
