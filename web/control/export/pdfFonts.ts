// The PDF's font: DejaVu Sans in its three faces, cut to the letters we print (see
// pdfFonts/subset.sh). Each face is built into a chunk of its own, fetched with the PDF code on
// the first PDF and nowhere else, and precached for offline use like the rest of the room.
import type { jsPDF } from "jspdf";

export const PDF_FONT = "DejaVuSans";

export type PdfFontStyle = "normal" | "bold" | "italic";

type FaceModule = Promise<{ default: string }>;

const faces: readonly [PdfFontStyle, string, () => FaceModule][] = [
  ["normal", "DejaVuSans.ttf", () => import("./pdfFonts/DejaVuSans.ttf?inline")],
  ["bold", "DejaVuSans-Bold.ttf", () => import("./pdfFonts/DejaVuSans-Bold.ttf?inline")],
  ["italic", "DejaVuSans-Oblique.ttf", () => import("./pdfFonts/DejaVuSans-Oblique.ttf?inline")],
];

/** The font files, each as its style, its file name and its base64 text. */
export type PdfFonts = readonly (readonly [PdfFontStyle, string, string])[];

export async function loadPdfFonts(): Promise<PdfFonts> {
  const dataUrls = await Promise.all(faces.map(([, , load]) => load()));
  return faces.map(([style, file], i) => {
    const url = dataUrls[i].default;
    return [style, file, url.slice(url.indexOf(",") + 1)] as const;
  });
}

/** Makes the faces available to `doc` under `PDF_FONT`. */
export function addPdfFonts(doc: jsPDF, fonts: PdfFonts): void {
  for (const [style, file, base64] of fonts) {
    doc.addFileToVFS(file, base64);
    doc.addFont(file, PDF_FONT, style, undefined, "Identity-H");
  }
}
