// PowerPraise songs (.ppl): XML with parts ("Teil 1") of slides of lines, the singing order as
// the parts' captions, copyright and source as lines of the information block. Formatting and
// backgrounds are not lyrics.

import { childElement, childElements, textContent, type XmlElement } from "./parseXmlTree";
import { SongBuilder, sectionFromLabel, type ImportedSong } from "./songRecord";

const ENTRY_AT_END = /^(.*?)\s+(\d+[a-z]?)$/i;

const linesOf = (element: XmlElement | undefined) =>
  element ? childElements(element, "line").map((line) => textContent(line)) : [];

export function readPowerPraise(root: XmlElement): ImportedSong {
  const song = new SongBuilder("powerpraise");
  const general = childElement(root, "general");
  song.addTitle(textContent(childElement(general, "title")));
  const info = childElement(root, "information");
  const copyright = linesOf(childElement(childElement(info, "copyright"), "text"))
    .join(" ")
    .trim();
  song.copyright = copyright || undefined;
  const source = linesOf(childElement(childElement(info, "source"), "text"))
    .join(" ")
    .trim();
  if (source) {
    const entry = ENTRY_AT_END.exec(source);
    song.songbooks.push(entry ? { name: entry[1], entry: entry[2] } : { name: source });
  }

  const byCaption = new Map<string, number>();
  const fileOrder: number[] = [];
  for (const part of childElements(childElement(root, "songtext") ?? root, "part")) {
    const caption = part.attributes.caption ?? "";
    const slides = childElements(part, "slide").map((slide) => linesOf(slide));
    const index = song.addSlides(sectionFromLabel(caption), slides);
    if (index === undefined) continue;
    byCaption.set(caption.trim().toLowerCase(), index);
    fileOrder.push(index);
  }
  const named = childElements(childElement(root, "order") ?? root, "item").flatMap((item) => {
    const index = byCaption.get(textContent(item).trim().toLowerCase());
    return index === undefined ? [] : [index];
  });
  song.singOrder(named, fileOrder, "keep");
  return song.build();
}
