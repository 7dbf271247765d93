// EasySlides exports: <EasiSlides> holding one <Item> per song. <Contents> marks sections with
// "[1]", "[chorus]"…; <Sequence>, when given, is the singing order as the same codes.

import {
  childElement,
  childElements,
  childText,
  textContent,
  type XmlElement,
} from "./parseXmlTree";
import { SongBuilder, sectionFromCode, type ImportedSong, type SectionName } from "./songRecord";

const MARKER = /^\s*\[([^\]]{1,20})\]\s*$/;

export const isEasySlides = (root: XmlElement) => root.name === "easislides";

/** "1" is verse 1, "C" or "chorus" the chorus, "B" the bridge. */
export function sectionFromMarker(code: string): SectionName {
  const trimmed = code.trim();
  if (/^\d{1,2}$/.test(trimmed)) return { section: "verse", number: Number(trimmed) };
  return sectionFromCode(trimmed);
}

function readItem(item: XmlElement): ImportedSong {
  const song = new SongBuilder("easyslides");
  song.addTitle(childText(item, "title1"));
  song.addTitle(childText(item, "title2"));
  const writer = childText(item, "writer");
  if (writer) song.addAuthor(writer);
  song.copyright = childText(item, "copyright") || childText(item, "licenceadmin1") || undefined;
  const book = childText(item, "bookreference");
  if (book) song.songbooks.push({ name: book });

  const byCode = new Map<string, number>();
  const fileOrder: number[] = [];
  let code = "1";
  let lines: string[] = [];
  const close = () => {
    const index = song.addSection(sectionFromMarker(code), lines);
    if (index !== undefined) {
      byCode.set(code.toLowerCase(), index);
      fileOrder.push(index);
    }
    lines = [];
  };
  for (const line of textContent(childElement(item, "contents")).split(/\r\n?|\n/)) {
    const marker = MARKER.exec(line);
    if (!marker) {
      lines.push(line);
      continue;
    }
    close();
    code = marker[1].trim();
  }
  close();
  const named = childText(item, "sequence")
    .split(/[\s,]+/)
    .flatMap((c) => {
      const index = byCode.get(c.toLowerCase());
      return index === undefined ? [] : [index];
    });
  song.singOrder(named, fileOrder, "keep");
  return song.build();
}

export function readEasySlides(root: XmlElement): ImportedSong[] {
  return childElements(root, "item").map(readItem);
}
