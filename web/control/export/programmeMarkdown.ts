// The programme, or one item, as Markdown: sermon notes and song sheets to paste anywhere.
import type { Item } from "../library/records";
import { noCredits, type CreditOf } from "../library/songCredits";
import { itemSections } from "./exportSections";

export function programmeMarkdown(
  items: readonly Item[],
  name?: string,
  creditOf: CreditOf = noCredits,
): string {
  const out: string[] = [];
  const itemHeading = name ? "## " : "# ";
  if (name) out.push(`# ${name}`, "");
  for (const item of items) {
    out.push(`${itemHeading}${item.title}`, "");
    const credit = creditOf(item);
    if (credit) out.push(`*${credit}*`, "");
    for (const section of itemSections(item)) {
      if (item.kind === "scripture") {
        out.push(`> ${section.lines.join(" ")}`, `> — *${section.reference ?? section.label}*`, "");
      } else {
        // The label is a paragraph of its own, or renderers run it into the first line; two
        // trailing spaces are Markdown's line break.
        out.push(`**${section.label}**`, "", ...section.lines.map((line) => `${line}  `), "");
      }
    }
  }
  return `${out.join("\n").trim()}\n`;
}
