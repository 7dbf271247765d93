// ProPresenter 4, 5 and 6 documents: XML whose slides keep their text as base64 RTF (an
// attribute in 4 and 5, an element in 6, with a plain-text copy beside it in 6). Slide groups
// ("Verse 1", "Chorus") are the sections, their slides the section's slides; an arrangement,
// when the document has one, is the singing order.

import { binaryString } from "./binaryRecord";
import { textContent, type XmlElement } from "./parseXmlTree";
import { readRtf } from "./readRtf";
import { SongBuilder, sectionFromLabel, type ImportedSong } from "./songRecord";

const IVAR = "rvxmlivarname";

/** Every element of that name below `element`, in document order. */
function descendants(element: XmlElement, name: string, out: XmlElement[] = []): XmlElement[] {
  for (const child of element.children) {
    if (typeof child === "string") continue;
    if (child.name === name) out.push(child);
    else descendants(child, name, out);
  }
  return out;
}

function base64Bytes(text: string): Uint8Array | undefined {
  try {
    return Uint8Array.from(atob(text.replace(/\s+/g, "")), (c) => c.charCodeAt(0));
  } catch {
    return undefined;
  }
}

/** An element's value named by its ivar ("PlainText", "RTFData"), as ProPresenter 6 writes. */
function ivar(element: XmlElement, name: string): string {
  const found = element.children.find(
    (c): c is XmlElement =>
      typeof c !== "string" && c.attributes[IVAR]?.toLowerCase() === name.toLowerCase(),
  );
  return found ? textContent(found).trim() : "";
}

function utf8OrBinary(bytes: Uint8Array): string {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return binaryString(bytes);
  }
}

/** The lines one text box shows. */
function textOf(box: XmlElement): string[] {
  const rtf = box.attributes.rtfdata || ivar(box, "RTFData");
  if (rtf) {
    const bytes = base64Bytes(rtf);
    // RTF is ASCII with its own escapes; some writers leave UTF-8 letters unescaped.
    if (bytes) return readRtf(utf8OrBinary(bytes));
  }
  const plain = ivar(box, "PlainText");
  const bytes = plain ? base64Bytes(plain) : undefined;
  return bytes ? new TextDecoder().decode(bytes).split(/\r\n?|\n/) : [];
}

function slideLines(slide: XmlElement): string[] {
  return descendants(slide, "rvtextelement").flatMap(textOf);
}

export function isProPresenterDocument(root: XmlElement): boolean {
  return root.name === "rvpresentationdocument";
}

export function readProPresenter(root: XmlElement): ImportedSong {
  const song = new SongBuilder("propresenter");
  const a = root.attributes;
  song.addTitle(a.cclisongtitle ?? "");
  for (const name of [a.ccliauthor, a.artist, a.author])
    if (name && !song.authors.some((x) => x.name === name.trim())) song.addAuthor(name);
  const year = a.cclicopyrightyear?.trim();
  const publisher = a.cclipublisher?.trim();
  song.copyright =
    a.cclicopyrightinfo?.trim() || [year, publisher].filter(Boolean).join(" ") || undefined;
  song.ccli = a.cclisongnumber?.trim() || undefined;

  const groups = descendants(root, "rvslidegrouping");
  const byUuid = new Map<string, number>();
  const fileOrder: number[] = [];
  const add = (label: string, slides: XmlElement[], uuid?: string) => {
    // A group without a name: its slides' own labels ("Verse 1", "Chorus"), when they have
    // them, cut it into sections.
    const runs: { label: string; slides: XmlElement[] }[] = [];
    for (const slide of slides) {
      const own = label.trim() ? label : (slide.attributes.label ?? "").trim();
      const last = runs[runs.length - 1];
      if (last && last.label === own) last.slides.push(slide);
      else runs.push({ label: own, slides: [slide] });
    }
    for (const run of runs) {
      const index = song.addSlides(sectionFromLabel(run.label), run.slides.map(slideLines));
      if (index === undefined) continue;
      if (uuid && !byUuid.has(uuid.toLowerCase())) byUuid.set(uuid.toLowerCase(), index);
      fileOrder.push(index);
    }
  };
  if (groups.length)
    for (const group of groups)
      add(group.attributes.name ?? "", descendants(group, "rvdisplayslide"), group.attributes.uuid);
  else add("", descendants(root, "rvdisplayslide"));

  const arrangement = descendants(root, "rvsongarrangement")[0];
  const named = arrangement
    ? descendants(arrangement, "nsstring").flatMap((id) => {
        const index = byUuid.get(textContent(id).trim().toLowerCase());
        return index === undefined ? [] : [index];
      })
    : [];
  song.singOrder(named, fileOrder, "keep");
  return song.build();
}
