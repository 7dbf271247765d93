// What of some items the PDF cannot print exactly, so the dialog can say so before printing.
import type { Item } from "../library/records";
import { itemSections } from "./exportSections";
import { toPdfText } from "./pdfText";

export type PdfLosses = { lostScripts: string[]; omittedMarks: string[] };

export function pdfLosses(items: readonly Item[], title: string): PdfLosses {
  const texts = [title];
  for (const item of items) {
    texts.push(item.title);
    for (const s of itemSections(item)) texts.push(s.label, s.reference ?? "", ...s.lines);
  }
  const printed = texts.map(toPdfText);
  return {
    lostScripts: [...new Set(printed.flatMap((t) => t.lostScripts))],
    omittedMarks: [...new Set(printed.flatMap((t) => t.omittedMarks))],
  };
}
