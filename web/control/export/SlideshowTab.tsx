// The slideshow tab: one self-contained HTML file of the item, or of the whole programme. The
// projector's typefaces are read and carried inside the file on the click.
import { Presentation } from "lucide-react";
import type { Item } from "../library/records";
import { slideOnAir } from "../library/slideOnAir";
import { useControlStore } from "../store/useControlStore";
import { downloadFile } from "./downloadFile";
import { HTML_TYPE, slideshowFileName } from "./exportFiles";
import { ItemOrProgrammeButtons } from "./ItemOrProgrammeButtons";
import { slideshowHtml } from "./slideshowHtml";
import { loadSlideshowFonts } from "./slideshowFonts";

type Props = { item: Item; programme: Item[]; programmeName: string };

async function exportSlideshow(title: string, items: readonly Item[]): Promise<void> {
  // The slides as they go on air: songs' credit lines where the room's setting puts them.
  const { creditPrefs } = useControlStore.getState();
  const slides = items.flatMap((i) => i.slides.map((_, n) => slideOnAir(i, n, creditPrefs)));
  const show = { title, slides };
  const html = slideshowHtml(show, await loadSlideshowFonts(show.slides));
  downloadFile(new Blob([html], { type: HTML_TYPE }), slideshowFileName(title));
}

export function SlideshowTab(props: Props) {
  return (
    <div className="space-y-4">
      <p className="text-sm text-[#c9cfdb]">
        Un seul fichier HTML autonome : s&apos;ouvre dans n&apos;importe quel navigateur, hors
        ligne, flèches ← → pour naviguer.
      </p>
      <ItemOrProgrammeButtons
        {...props}
        icon={Presentation}
        itemLabel="Télécharger le diaporama"
        make={exportSlideshow}
      />
    </div>
  );
}
