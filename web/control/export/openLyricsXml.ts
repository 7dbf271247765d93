// A library song as an OpenLyrics 0.9 document, the open format other song programs read: its
// titles and credits, its sections as verses (a section sung again is written once and named
// again in the verse order), each slide of a section its own <lines>.

import type { Item } from "../library/records";

type Slide = Item["slides"][number];

const NAMESPACE = "http://openlyrics.info/namespace/2009/song";
const VERSION = "0.9";
const APP = "TaveluneLive";

/** OpenLyrics verse names by section: verse, chorus, pre-chorus, bridge, intro, ending, other. */
const sectionCodes: Readonly<Record<string, string>> = {
  verse: "v",
  chorus: "c",
  prechorus: "p",
  bridge: "b",
  intro: "i",
  outro: "e",
};
const OTHER_CODE = "o";
/** "Couplet 2 (1/3)": the part of a section split over several slides. */
const PART_SUFFIX = /\s*\(\d+\/\d+\)$/;
const NUMBER_AT_END = /(\d{1,2})$/;
/** Control characters XML 1.0 cannot hold, even escaped (tab, line feed and return it can). */
const isXmlChar = (c: string) => {
  const code = c.charCodeAt(0);
  return code >= 0x20
    ? code !== 0xfffe && code !== 0xffff
    : code === 9 || code === 10 || code === 13;
};

export function escapeXml(text: string): string {
  const clean = [...text].every(isXmlChar) ? text : [...text].filter(isXmlChar).join("");
  return clean
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;");
}

type Verse = { name: string; label: string; slides: string[][] };

/** The song's sections in singing order: consecutive slides of one label are one section. */
function sungSections(
  slides: readonly Slide[],
): { label: string; section: string; slides: string[][] }[] {
  const out: { label: string; section: string; slides: string[][] }[] = [];
  for (const slide of slides) {
    const label = slide.label.replace(PART_SUFFIX, "");
    const last = out[out.length - 1];
    const continues =
      last && last.label === label && PART_SUFFIX.test(slide.label) && !/\(1\//.test(slide.label);
    if (continues) last.slides.push([...slide.text.lines]);
    else out.push({ label, section: slide.section, slides: [[...slide.text.lines]] });
  }
  return out;
}

/** Verses written once each, and the order naming them. */
export function versesOf(item: Pick<Item, "slides">): { verses: Verse[]; order: string[] } {
  const verses: Verse[] = [];
  const order: string[] = [];
  const counters = new Map<string, number>();
  const taken = new Set<string>();
  const same = (a: string[][], b: string[][]) => JSON.stringify(a) === JSON.stringify(b);
  for (const sung of sungSections(item.slides)) {
    const again = verses.find((v) => v.label === sung.label && same(v.slides, sung.slides));
    if (again) {
      order.push(again.name);
      continue;
    }
    const code = sectionCodes[sung.section] ?? OTHER_CODE;
    const written = NUMBER_AT_END.exec(sung.label)?.[1];
    const next = (counters.get(code) ?? 0) + 1;
    let name = `${code}${written ?? (code === "v" || code === OTHER_CODE || taken.has(code) ? next : "")}`;
    counters.set(code, Math.max(next, Number(written ?? 0)));
    // Two different sections under one name ("Couplet 1" twice): letters tell them apart.
    for (let letter = 0; taken.has(name); letter++)
      name = `${name.replace(/[a-z]$/, "")}${String.fromCharCode(97 + letter)}`;
    taken.add(name);
    verses.push({ name, label: sung.label, slides: sung.slides });
    order.push(name);
  }
  return { verses, order };
}

const element = (name: string, text: string, attributes = "") =>
  `<${name}${attributes}>${escapeXml(text)}</${name}>`;

export function openLyricsXml(item: Item, now: number): string {
  const credits = item.credits ?? {};
  const { verses, order } = versesOf(item);
  const properties: string[] = [`<titles>${element("title", item.title)}</titles>`];
  if (credits.authors?.length)
    properties.push(
      `<authors>${credits.authors
        .map((a) =>
          element(
            "author",
            a.name,
            a.role ? ` type="${a.role}"${a.role === "translation" ? ' lang="fr"' : ""}` : "",
          ),
        )
        .join("")}</authors>`,
    );
  if (credits.copyright) properties.push(element("copyright", credits.copyright));
  if (credits.ccli) properties.push(element("ccliNo", credits.ccli));
  properties.push(element("verseOrder", order.join(" ")));
  if (credits.songbook) {
    const { name, entry } = credits.songbook;
    const entryAttribute = entry ? ` entry="${escapeXml(entry)}"` : "";
    properties.push(
      `<songbooks><songbook name="${escapeXml(name)}"${entryAttribute}/></songbooks>`,
    );
  }
  const lyrics = verses.map(
    (v) =>
      `    <verse name="${v.name}">\n${v.slides
        .map((lines) => `      <lines>${lines.map(escapeXml).join("<br/>")}</lines>`)
        .join("\n")}\n    </verse>`,
  );
  const modified = new Date(now).toISOString().replace(/\.\d{3}Z$/, "");
  return [
    `<?xml version="1.0" encoding="UTF-8"?>`,
    `<song xmlns="${NAMESPACE}" version="${VERSION}" createdIn="${APP}" modifiedIn="${APP}" modifiedDate="${modified}">`,
    `  <properties>`,
    ...properties.map((p) => `    ${p}`),
    `  </properties>`,
    `  <lyrics>`,
    ...lyrics,
    `  </lyrics>`,
    `</song>`,
    ``,
  ].join("\n");
}
