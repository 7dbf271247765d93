// The slideshow tab: one self-contained HTML file of the item.
import { Presentation } from "lucide-react";
import type { Item } from "../library/records";
import { downloadFile } from "./downloadFile";
import { HTML_TYPE, slideshowFileName } from "./exportFiles";
import { slideshowHtml } from "./slideshowHtml";

export function SlideshowTab({ item }: { item: Item }) {
  return (
    <div className="space-y-4">
      <p className="text-sm text-[#c9cfdb]">
        Un seul fichier HTML autonome : s&apos;ouvre dans n&apos;importe quel navigateur, hors
        ligne, flèches ← → pour naviguer.
      </p>
      <button
        type="button"
        className="btn-primary"
        onClick={() =>
          downloadFile(
            new Blob([slideshowHtml(item)], { type: HTML_TYPE }),
            slideshowFileName(item.title),
          )
        }
      >
        <Presentation size={16} aria-hidden />
        Télécharger le diaporama
      </button>
    </div>
  );
}
