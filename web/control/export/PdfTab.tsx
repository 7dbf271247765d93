// The PDF tab: the item alone or the whole programme as an A4 order of service. The PDF writer
// loads on the first click, not with the dialog.
import { FileDown, Music, TriangleAlert } from "lucide-react";
import type { Item } from "../library/records";
import { exportCredits } from "../library/songCredits";
import { useControlStore } from "../store/useControlStore";
import { downloadFile } from "./downloadFile";
import { pdfFileName } from "./exportFiles";
import { ItemOrProgrammeButtons } from "./ItemOrProgrammeButtons";
import { hasChords } from "./chordSheetLayout";
import { pdfLosses } from "./pdfCoverage";
import { UNPRINTABLE_MARK } from "./pdfText";

type Props = { item: Item; programme: Item[]; programmeName: string };

async function exportPdf(title: string, items: Item[]): Promise<void> {
  const { programmePdf } = await import("./programmePdf");
  const credits = exportCredits(useControlStore.getState().creditPrefs);
  downloadFile(await programmePdf(items, title, new Date(), credits), pdfFileName(title));
}

async function exportChordSheet(title: string, items: Item[]): Promise<void> {
  const { chordSheetPdf } = await import("./chordSheetPdf");
  downloadFile(await chordSheetPdf(items, title), pdfFileName(`${title} accords`));
}

export function PdfTab({ item, programme, programmeName }: Props) {
  const chorded = programme.filter(hasChords);
  const { lostScripts, omittedMarks } = pdfLosses([item, ...programme], programmeName);
  return (
    <div className="space-y-4">
      <p className="text-sm text-[#c9cfdb]">
        Feuille de culte ou notes de prédication, prête à imprimer ou à partager (A4).
      </p>
      <ItemOrProgrammeButtons
        item={item}
        programme={programme}
        programmeName={programmeName}
        icon={FileDown}
        itemLabel={`« ${item.title} »`}
        make={exportPdf}
      />
      {(hasChords(item) || chorded.length > 0) && (
        <>
          <p className="text-sm text-[#c9cfdb]">
            Grille d’accords pour les musiciens : accords au-dessus des paroles, transposition et
            capo appliqués ; le recueil du programme a un index.
          </p>
          <ItemOrProgrammeButtons
            item={item}
            programme={chorded}
            programmeName={programmeName}
            icon={Music}
            itemLabel={`Accords de « ${item.title} »`}
            make={exportChordSheet}
          />
        </>
      )}
      {(lostScripts.length > 0 || omittedMarks.length > 0) && (
        <p
          role="note"
          className="flex items-start gap-2 rounded-lg bg-amber-400/10 px-3 py-2 text-sm text-amber-300"
        >
          <TriangleAlert size={16} className="mt-0.5 shrink-0" aria-hidden />
          <span>
            {lostScripts.length > 0 &&
              `La police du PDF ne peut pas écrire certains caractères (${lostScripts.join(", ")}) : ils y sont remplacés par ${UNPRINTABLE_MARK}, avec une note. `}
            {omittedMarks.length > 0 &&
              `Le PDF omet, avec une note, les signes que sa police n’a pas : ${omittedMarks.join(", ")}. `}
            Le Markdown et le diaporama HTML gardent tout le texte.
          </span>
        </p>
      )}
    </div>
  );
}
