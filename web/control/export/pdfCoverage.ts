// Which scripts of some items the PDF cannot print, so the dialog can say so before printing.
import type { Item } from "../library/records";
import { itemSections } from "./exportSections";
import { toPdfText } from "./pdfText";

export function pdfLostScripts(items: readonly Item[], title: string): string[] {
  const texts = [title];
  for (const item of items) {
    texts.push(item.title);
    for (const s of itemSections(item)) texts.push(s.label, s.reference ?? "", ...s.lines);
  }
  return [...new Set(texts.flatMap((t) => toPdfText(t).lostScripts))];
}
