// OpenSong songs: an XML record whose <lyrics> is marked-up text. "[V1]" starts a section, lines
// starting with "." are chords and ";" comments; lines starting with a digit in a section give
// that numbered verse's lines (several verses written under one set of chords). "_" joins
// syllables under a chord and "|" marks line or slide breaks: neither is projected.

import { childElement, childText, textContent, type XmlElement } from "./parseXmlTree";
import { SongBuilder, sectionFromCode, type ImportedSong } from "./songRecord";

const HEADING = /^\s*\[([^\]]+)\]\s*$/;
const NUMBERED_LINE = /^(\d{1,2})(.*)$/;
const DEFAULT_SECTION = "V";
const ENTRY_AT_END = /^(.*?)\s*#?\s*(\d+[a-z]?)$/i;
/** A hymn number longer than this is kept whole rather than split into book and entry. */
const MAX_HYMN_NUMBER_CHARS = 200;

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

function lyricLine(line: string): string {
  return line.replace(/[_|]/g, "").replace(/\s+/g, " ").trim();
}

/** Sections by name in the order they first appear, each with its lines. */
function sectionsOf(lyrics: string): Map<string, string[]> {
  const sections = new Map<string, string[]>();
  const linesOf = (name: string) => {
    let lines = sections.get(name);
    if (!lines) sections.set(name, (lines = []));
    return lines;
  };
  let current = DEFAULT_SECTION;
  for (const line of lyrics.split(/\r\n?|\n/)) {
    const heading = HEADING.exec(line);
    if (heading) {
      current = heading[1].trim();
      continue;
    }
    if (line.startsWith(".") || line.startsWith(";")) continue;
    const numbered = NUMBERED_LINE.exec(line);
    // "1…" lines of "[V]" are verse 1; under a section already numbered they are just lyrics.
    if (numbered && !/\d$/.test(current)) linesOf(current + numbered[1]).push(numbered[2]);
    else linesOf(current).push(line);
  }
  return sections;
}

export function readOpenSong(root: XmlElement): ImportedSong {
  const song = new SongBuilder("opensong");
  song.addTitle(childText(root, "title"));
  song.addTitle(childText(root, "aka"));
  const author = childText(root, "author");
  if (author) song.addAuthor(author);
  song.copyright = childText(root, "copyright") || undefined;
  song.ccli = childText(root, "ccli") || undefined;
  const hymn = childText(root, "hymn_number");
  if (hymn) {
    const entry = hymn.length <= MAX_HYMN_NUMBER_CHARS ? ENTRY_AT_END.exec(hymn) : null;
    song.songbooks.push(entry ? { name: entry[1], entry: entry[2] } : { name: hymn });
  }

  const byName = new Map<string, number>();
  const fileOrder: number[] = [];
  for (const [name, lines] of sectionsOf(textContent(childElement(root, "lyrics")))) {
    const index = song.addSection(sectionFromCode(name), lines.map(lyricLine));
    if (index === undefined) continue;
    byName.set(name.toLowerCase(), index);
    fileOrder.push(index);
  }

  // "V" in the order stands for V1, V2… when the verses were written as numbered lines.
  const resolve = (token: string): number[] => {
    const key = token.toLowerCase();
    const exact = byName.get(key);
    if (exact !== undefined) return [exact];
    const numbered = new RegExp(`^${escapeRegExp(key)}\\d+$`);
    return [...byName].flatMap(([name, i]) => (numbered.test(name) ? [i] : []));
  };
  const presentation = childText(root, "presentation")
    .split(/[\s,]+/)
    .filter(Boolean);
  song.singOrder(presentation.flatMap(resolve), fileOrder);
  return song.build();
}
