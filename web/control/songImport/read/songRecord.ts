// The one song record every reader yields, whatever the file's format, and the builder readers
// fill it with: sections get our section kinds and French labels on the way in.

import { sectionLabels, type SlideChord, type SongMusic } from "../../../sync/liveState";
import { CAPO_MAX_FRET, SONG_KEY_MAX_CHARS, wrapSemitones } from "../../../sync/readSongMusic";
import type { ParsedSlide } from "../../library/parseSongText";
import type { AuthorRole, SongAuthor, Songbook } from "../../library/records";
import { detectSectionHeading } from "../../library/sectionHeading";

export type SongFormat =
  | "openlyrics"
  | "opensong"
  | "chordpro"
  | "songselect"
  | "songselect-usr"
  | "videopsalm"
  | "text"
  | "propresenter"
  | "easyworship"
  | "easyworship6"
  | "openlp"
  | "songbeamer"
  | "powerpraise"
  | "presentationmanager"
  | "wordsofworship"
  | "songshowplus"
  | "easyslides"
  | "worshipassistant"
  | "zionworx"
  | "sundayplus"
  | "songpro"
  | "lyrix";

export type { AuthorRole, SongAuthor, Songbook } from "../../library/records";

/** A song section, or "announcement" for the slides of a prose text. */
export type ImportedKind = ParsedSlide["section"];

/** Told before each song of a database is read: how many are done, of how many. */
export type SongProgress = (done: number, total: number) => void;

/** A chord above a lyric line: its name and the character of the line it sits over. */
export type SectionChord = SlideChord;

export type ImportedSection = {
  section: ImportedKind;
  number?: number;
  /** What the control room shows: "Couplet 2", "Refrain", or a label of the file we do not know. */
  label: string;
  lines: string[];
  /** Indexes of `lines` where the file starts a new slide within the section. */
  breaks?: number[];
  /** For musicians: never projected. */
  chords?: SectionChord[];
  /** The same section in the song's second language, when the file has one. */
  secondary?: string[];
};

export type ImportedSong = {
  format: SongFormat;
  /** The first is the song's title; the others are alternative or translated titles. */
  titles: string[];
  authors: SongAuthor[];
  copyright?: string;
  /** CCLI song number, as written. */
  ccli?: string;
  songbooks: Songbook[];
  sections: ImportedSection[];
  /** Indexes into `sections` in singing order; a section may be sung several times. */
  order: number[];
  /** Sections the file's own order leaves out: kept with the song, not sung. */
  unsung?: number[];
  /** The key and capo the file gives, for musicians. */
  music?: SongMusic;
};

/** A section's kind as a file names it; `kept` is the label of a kind we have no name for. */
export type SectionName = { section: ImportedKind; number?: number; kept?: string };

const codeSections: Readonly<Record<string, ImportedKind>> = {
  v: "verse",
  c: "chorus",
  p: "prechorus",
  b: "bridge",
  t: "tag",
  i: "intro",
  e: "outro",
};
const SECTION_CODE = /^([a-z])(\d{1,2})?[a-z]?$/i;

/**
 * A heading written in words ("Verse 1", "Refrain", "Pré-refrain", "C"), through the same matcher
 * as pasted lyrics; anything else is a verse that keeps the file's label.
 */
export function sectionFromLabel(label: string): SectionName {
  const trimmed = label.replace(/\s+/g, " ").trim();
  if (!trimmed) return { section: "verse" };
  // The colon marks a lone letter as a heading ("C" alone would be lyrics when pasted).
  const heading = detectSectionHeading(trimmed) ?? detectSectionHeading(`${trimmed}:`);
  if (!heading || heading.rest) return { section: "verse", kept: trimmed };
  return heading.number === undefined
    ? { section: heading.section }
    : { section: heading.section, number: heading.number };
}

/**
 * A section code as OpenLyrics and OpenSong write them: a type letter, an optional number and an
 * optional part letter ("v1", "c", "p2", "v1a"). In these formats "c1" is chorus 1, not the French
 * "couplet 1" the pasted-lyrics matcher reads, so the letters come first.
 */
export function sectionFromCode(code: string): SectionName {
  const match = SECTION_CODE.exec(code.trim());
  const section = match ? codeSections[match[1].toLowerCase()] : undefined;
  if (!match || !section) return sectionFromLabel(code);
  return match[2] === undefined ? { section } : { section, number: Number(match[2]) };
}

/** Lyric lines as they are projected: single spaces, trimmed, empty ones dropped. */
export function cleanLines(lines: readonly string[]): string[] {
  const out: string[] = [];
  for (const line of lines) {
    const clean = line.replace(/\s+/g, " ").trim();
    if (clean) out.push(clean);
  }
  return out;
}

export class SongBuilder {
  readonly titles: string[] = [];
  readonly authors: SongAuthor[] = [];
  readonly songbooks: Songbook[] = [];
  copyright: string | undefined;
  ccli: string | undefined;
  readonly music: SongMusic = {};
  private readonly sections: ImportedSection[] = [];
  private readonly order: number[] = [];
  private readonly unsung: number[] = [];
  private verseCounter = 0;

  constructor(private readonly format: SongFormat) {}

  addTitle(title: string): void {
    const clean = title.replace(/\s+/g, " ").trim();
    if (clean && !this.titles.includes(clean)) this.titles.push(clean);
  }

  addAuthor(name: string, role?: AuthorRole): void {
    const clean = name.replace(/\s+/g, " ").trim();
    if (clean) this.authors.push(role ? { name: clean, role } : { name: clean });
  }

  /** Adds a section (not yet sung) and returns its index; one without lyrics is left out. */
  addSection(name: SectionName, lines: readonly string[]): number | undefined {
    const clean = cleanLines(lines);
    if (!clean.length) return undefined;
    const section: ImportedSection = {
      section: name.section,
      label: this.labelOf(name),
      lines: clean,
    };
    if (name.number !== undefined) section.number = name.number;
    this.sections.push(section);
    return this.sections.length - 1;
  }

  /**
   * A section the file cut into slides of its own: each slide starts a new slide here too, and
   * is split further only when longer than the line limit.
   */
  addSlides(name: SectionName, slides: readonly (readonly string[])[]): number | undefined {
    const cleaned = slides.map(cleanLines).filter((lines) => lines.length);
    const index = this.addSection(name, cleaned.flat());
    if (index === undefined || cleaned.length < 2) return index;
    const breaks: number[] = [];
    let at = 0;
    for (const lines of cleaned.slice(0, -1)) breaks.push((at += lines.length));
    this.sections[index].breaks = breaks;
    return index;
  }

  /** The song's key as the file writes it; an empty one is none. */
  setKey(key: string | undefined): void {
    const clean = key?.trim();
    if (clean && clean.length <= SONG_KEY_MAX_CHARS) this.music.key = clean;
  }

  /** The capo's fret as the file writes it; none, zero or nonsense is no capo. */
  setCapo(fret: string | undefined): void {
    const n = Number(fret?.trim());
    if (Number.isInteger(n) && n > 0 && n <= CAPO_MAX_FRET) this.music.capo = n;
  }

  /** A move the file asks its chords to be played at, in semitones. */
  setTranspose(semitones: string | undefined): void {
    const n = Number(semitones?.trim());
    if (Number.isInteger(n) && n % 12 !== 0) this.music.transpose = wrapSemitones(n);
  }

  /** Keeps the chords of a section added before (its lines as cleaned). */
  setChords(index: number | undefined, chords: readonly SectionChord[]): void {
    if (index === undefined || !chords.length) return;
    // A file may place a chord past its line's last letter (after the words): at the line's end.
    const lines = this.sections[index].lines;
    const kept = chords
      .filter((c) => c.line >= 0 && c.line < lines.length)
      .map((c) => ({ ...c, at: Math.min(Math.max(0, c.at), lines[c.line].length) }));
    if (kept.length) this.sections[index].chords = kept;
  }

  /** The section's lines in the song's second language. */
  setSecondary(index: number | undefined, lines: readonly string[]): void {
    const clean = cleanLines(lines);
    if (index !== undefined && clean.length) this.sections[index].secondary = clean;
  }

  /** The lines of a section added before, to tell a written-out repeat from a new section. */
  linesOf(index: number): readonly string[] {
    return this.sections[index]?.lines ?? [];
  }

  /** Sings a section added before; an absent index (an empty section) is skipped. */
  sing(index: number | undefined): void {
    if (index !== undefined && index >= 0 && index < this.sections.length) this.order.push(index);
  }

  /** Adds a section and sings it at once, for formats whose file order is the singing order. */
  addAndSing(name: SectionName, lines: readonly string[]): number | undefined {
    const index = this.addSection(name, lines);
    this.sing(index);
    return index;
  }

  /**
   * Sings the sections in the order a file names them (`named`, repeats allowed), then those it
   * never names, rather than losing them; or, where the order is the file's own word on what is
   * sung (`unnamed` "keep"), keeps those aside unsung. Without an order, the file order, with
   * one hymn-book habit: a refrain printed once after the first verse is sung after every verse.
   */
  singOrder(
    named: readonly number[],
    fileOrder: readonly number[],
    unnamed: "sing" | "keep" = "sing",
  ): void {
    if (named.length) {
      named.forEach((i) => this.sing(i));
      const sung = new Set(named);
      const rest = fileOrder.filter((i) => !sung.has(i));
      if (unnamed === "keep") this.unsung.push(...rest);
      else rest.forEach((i) => this.sing(i));
      return;
    }
    const kinds = fileOrder.map((i) => this.sections[i].section);
    const refrainAfterFirstVerse =
      kinds.length > 3 &&
      kinds[0] === "verse" &&
      kinds[1] === "chorus" &&
      kinds.slice(2).every((k) => k === "verse");
    if (!refrainAfterFirstVerse) {
      fileOrder.forEach((i) => this.sing(i));
      return;
    }
    const refrain = fileOrder[1];
    for (const i of fileOrder) {
      if (i === refrain) continue;
      this.sing(i);
      this.sing(refrain);
    }
  }

  get sectionCount(): number {
    return this.sections.length;
  }

  build(): ImportedSong {
    const song: ImportedSong = {
      format: this.format,
      titles: this.titles,
      authors: this.authors,
      songbooks: this.songbooks,
      sections: this.sections,
      order: this.order,
    };
    if (this.unsung.length) song.unsung = [...this.unsung];
    if (this.copyright) song.copyright = this.copyright;
    if (this.ccli) song.ccli = this.ccli;
    if (Object.keys(this.music).length) song.music = { ...this.music };
    return song;
  }

  // Verse labels count as pasted lyrics do: a written number sets the count, an unnumbered verse
  // takes the next one.
  private labelOf(name: SectionName): string {
    if (name.kept !== undefined) return name.kept;
    if (name.section !== "verse")
      return sectionLabels[name.section] + (name.number === undefined ? "" : ` ${name.number}`);
    if (name.number !== undefined) {
      this.verseCounter = Math.max(this.verseCounter, name.number);
      return `Couplet ${name.number}`;
    }
    return `Couplet ${++this.verseCounter}`;
  }
}
