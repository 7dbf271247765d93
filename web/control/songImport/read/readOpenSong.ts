// OpenSong songs: an XML record whose <lyrics> is marked-up text. "[V1]" starts a section, lines
// starting with "." are chords and ";" comments; lines starting with a digit in a section give
// that numbered verse's lines (several verses written under one set of chords). "_" joins
// syllables under a chord and is not projected; "|" inside a line breaks it, "||" starts a new
// slide.

import { childElement, childText, textContent, type XmlElement } from "./parseXmlTree";
import { chordsAbove, keptChords } from "./sectionChords";
import { SongBuilder, sectionFromCode, type ImportedSong, type SectionChord } from "./songRecord";

const HEADING = /^\s*\[([^\]]+)\]\s*$/;
const NUMBERED_LINE = /^(\d{1,2})(.*)$/;
const DEFAULT_SECTION = "V";
const ENTRY_AT_END = /^(.*?)\s*#?\s*(\d+[a-z]?)$/i;
/** A hymn number longer than this is kept whole rather than split into book and entry. */
const MAX_HYMN_NUMBER_CHARS = 200;

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

/** A section's lines as slides: "||" ends a slide, "|" a line. */
function slidesOf(lines: readonly string[]): string[][] {
  const slides: string[][] = [[]];
  for (const line of lines) {
    line.split("||").forEach((part, i) => {
      if (i > 0) slides.push([]);
      for (const piece of part.split("|"))
        slides[slides.length - 1].push(piece.replace(/_/g, "").replace(/\s+/g, " ").trim());
    });
  }
  return slides;
}

type Written = { lines: string[]; chords: SectionChord[] };

/**
 * Sections by name in the order they first appear, each with its lines and the chords of the
 * chord line above them (one chord line serves every numbered verse's line below it).
 */
function sectionsOf(lyrics: string): Map<string, Written> {
  const sections = new Map<string, Written>();
  const sectionOf = (name: string) => {
    let section = sections.get(name);
    if (!section) sections.set(name, (section = { lines: [], chords: [] }));
    return section;
  };
  let current = DEFAULT_SECTION;
  let chordLine: string | undefined;
  for (const line of lyrics.split(/\r\n?|\n/)) {
    const heading = HEADING.exec(line);
    if (heading) {
      current = heading[1].trim();
      chordLine = undefined;
      continue;
    }
    if (line.startsWith(".")) {
      chordLine = " " + line.slice(1);
      continue;
    }
    if (line.startsWith(";")) continue;
    const numbered = NUMBERED_LINE.exec(line);
    // "1…" lines of "[V]" are verse 1; under a section already numbered they are just lyrics.
    const [name, text] =
      numbered && !/\d$/.test(current)
        ? [current + numbered[1], " " + numbered[2]]
        : [current, line];
    const section = sectionOf(name);
    if (chordLine !== undefined && text.trim())
      section.chords.push(...chordsAbove(chordLine, text, section.lines.length));
    if (!text.trim()) chordLine = undefined;
    section.lines.push(text);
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
  song.setKey(childText(root, "key"));
  song.setCapo(childText(root, "capo"));
  const hymn = childText(root, "hymn_number");
  if (hymn) {
    const entry = hymn.length <= MAX_HYMN_NUMBER_CHARS ? ENTRY_AT_END.exec(hymn) : null;
    song.songbooks.push(entry ? { name: entry[1], entry: entry[2] } : { name: hymn });
  }

  const byName = new Map<string, number>();
  const fileOrder: number[] = [];
  for (const [name, { lines, chords }] of sectionsOf(textContent(childElement(root, "lyrics")))) {
    const index = song.addSlides(sectionFromCode(name), slidesOf(lines));
    if (index === undefined) continue;
    // Chord positions hold for lines kept as written, none split at "|" or joined at "_".
    if (!lines.some((l) => /[|_]/.test(l))) song.setChords(index, keptChords(lines, chords));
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
  song.singOrder(presentation.flatMap(resolve), fileOrder, "keep");
  return song.build();
}
