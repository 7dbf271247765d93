import { jsPDF } from "jspdf";
import { describe, expect, it } from "vitest";
import { pdfFontRanges } from "./pdfFontCoverage";
import { addPdfFonts, loadPdfFonts, PDF_FONT } from "./pdfFonts";

describe("the PDF's font", () => {
  // The dialog promises from the table without loading the fonts: a regenerated font must
  // come with its regenerated table.
  it.each(["normal", "bold", "italic"])(
    "has, in its %s face, every code point the table lists",
    async (style) => {
      const doc = new jsPDF({ unit: "pt", format: "a4" });
      addPdfFonts(doc, await loadPdfFonts());
      doc.setFont(PDF_FONT, style);
      const codeMap: Record<number, number> = doc.getFont().metadata.cmap.unicode.codeMap;
      const missing = pdfFontRanges
        .flatMap(([first, last]) => Array.from({ length: last - first + 1 }, (_, k) => first + k))
        .filter((code) => !codeMap[code]);
      expect(missing).toEqual([]);
    },
  );
});
