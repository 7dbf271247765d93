// ChordPro songs: "{directive: value}" lines, chords in brackets inside lyric lines, chorus and
// verse environments, "{chorus}" to sing the last chorus again. Music that is not lyrics (tabs,
// grids, ABC or LilyPond blocks) is skipped whole; chords never reach a projected line.

import { detectSectionHeading } from "../../library/sectionHeading";
import { bracketedChords } from "./sectionChords";
import {
  SongBuilder,
  sectionFromLabel,
  type AuthorRole,
  type ImportedSong,
  type SectionName,
} from "./songRecord";

const DIRECTIVE_NAME = /^[A-Za-z_][\w-]*/;
const CHORD = /\[[^\]]*\]/g;
const LABEL_ATTRIBUTE = /\blabel\s*=\s*(?:"([^"]*)"|'([^']*)')/;
const ANY_ATTRIBUTE = /\b[A-Za-z_][\w-]*\s*=\s*["']/;

const shortNames: Readonly<Record<string, string>> = {
  t: "title",
  st: "subtitle",
  soc: "start_of_chorus",
  eoc: "end_of_chorus",
  sov: "start_of_verse",
  eov: "end_of_verse",
  sob: "start_of_bridge",
  eob: "end_of_bridge",
  sot: "start_of_tab",
  eot: "end_of_tab",
  sog: "start_of_grid",
  eog: "end_of_grid",
  c: "comment",
  ci: "comment_italic",
  cb: "comment_box",
};
const COMMENTS = new Set(["comment", "comment_italic", "comment_box", "highlight"]);
/** Environments of notation, not lyrics. */
const NOT_LYRICS = new Set(["tab", "grid", "abc", "ly", "svg", "musicxml", "image"]);
const authorDirectives: Readonly<Record<string, AuthorRole | undefined>> = {
  artist: undefined,
  author: undefined,
  composer: "music",
  lyricist: "words",
};

type Line =
  | { type: "directive"; name: string; value: string }
  | { type: "blank" }
  | { type: "lyric"; text: string };

/**
 * "{name}", "{name: value}" or "{name value}" alone on a line, its name in lower case. Read by
 * hand: the obvious pattern backtracks for minutes on a line of a few hundred spaces.
 */
export function parseDirective(line: string): { name: string; value: string } | undefined {
  const trimmed = line.trim();
  if (!trimmed.startsWith("{") || !trimmed.endsWith("}")) return undefined;
  const inner = trimmed.slice(1, -1).trimStart();
  if (inner.includes("{") || inner.includes("}")) return undefined;
  const name = DIRECTIVE_NAME.exec(inner)?.[0];
  if (!name) return undefined;
  const rest = inner.slice(name.length);
  if (rest && !/^[:\s]/.test(rest)) return undefined;
  return { name: name.toLowerCase(), value: rest.replace(/^\s*:?/, "").trim() };
}

// Inside a song every line in braces is a directive, whatever it holds: a value with braces of
// its own ("%{key}" substitutions), a configuration override ("{+settings.x 1}"), a name we do
// not know or cannot read ("{fo#: bar}"). None of them is lyrics.
const ANY_DIRECTIVE_NAME = /^[+A-Za-z_][^\s:]*/;

function anyDirective(line: string): { name: string; value: string } | undefined {
  const strict = parseDirective(line);
  if (strict) return strict;
  const trimmed = line.trim();
  if (!trimmed.startsWith("{") || !trimmed.endsWith("}")) return undefined;
  const inner = trimmed.slice(1, -1).trimStart();
  const name = ANY_DIRECTIVE_NAME.exec(inner)?.[0];
  if (!name) return undefined;
  return {
    name: name.toLowerCase(),
    value: inner
      .slice(name.length)
      .replace(/^\s*:?/, "")
      .trim(),
  };
}

function tokenize(text: string): Line[] {
  const lines: Line[] = [];
  for (const raw of text.split(/\r\n?|\n/)) {
    if (raw.trimStart().startsWith("#")) continue;
    const directive = anyDirective(raw);
    if (directive) {
      // "{title-fr: …}": a selector after the name; the directive is the same.
      const name = directive.name.replace(/-.*$/, "");
      lines.push({ type: "directive", name: shortNames[name] ?? name, value: directive.value });
    } else if (!raw.trim()) lines.push({ type: "blank" });
    else lines.push({ type: "lyric", text: raw });
  }
  return lines;
}

const withoutChords = (line: string): string => line.replace(CHORD, "");

/** "{soc: Refrain 2}" or, with attributes, "{start_of_verse label="Couplet 2" align="right"}". */
function environmentLabel(value: string): string {
  const attribute = LABEL_ATTRIBUTE.exec(value);
  if (attribute) return attribute[1] ?? attribute[2];
  return ANY_ATTRIBUTE.test(value) ? "" : value;
}

export function readChordPro(text: string): ImportedSong {
  const song = new SongBuilder("chordpro");
  const lines = tokenize(text);
  // What a recall sings again: the last section of each kind and number.
  const latest = new Map<string, number>();
  const keyOf = (name: SectionName) => `${name.section}:${name.number ?? ""}`;

  const addSung = (name: SectionName, lyrics: string[]) => {
    const index = song.addAndSing(name, lyrics.map(withoutChords));
    if (index === undefined) return;
    song.setChords(index, bracketedChords(lyrics));
    latest.set(keyOf(name), index);
    latest.set(`${name.section}:`, index);
  };
  const recall = (name: SectionName) => song.sing(latest.get(keyOf(name)));

  let i = 0;
  // Lyrics outside environments: blocks between blank lines or directives.
  const readBlock = (name?: SectionName) => {
    const block: string[] = [];
    while (i < lines.length && lines[i].type === "lyric")
      block.push((lines[i++] as { text: string }).text);
    const heading = name ? undefined : detectSectionHeading(withoutChords(block[0]).trim());
    if (heading && !heading.rest && block.length === 1) {
      recall({ section: heading.section, number: heading.number });
      return;
    }
    if (heading) {
      addSung({ section: heading.section, number: heading.number }, block.slice(1));
      return;
    }
    addSung(name ?? { section: "verse" }, block);
  };

  while (i < lines.length) {
    const line = lines[i];
    if (line.type === "blank") {
      i++;
      continue;
    }
    if (line.type === "lyric") {
      readBlock();
      continue;
    }
    i++;
    const { name, value } = line;
    if (name === "title") song.addTitle(value);
    else if (name === "subtitle") song.addTitle(value);
    else if (name in authorDirectives) song.addAuthor(value, authorDirectives[name]);
    else if (name === "copyright") song.copyright = value.trim() || song.copyright;
    else if (name === "ccli") song.ccli = value.trim() || song.ccli;
    else if (name === "key") song.setKey(value);
    else if (name === "capo") song.setCapo(value);
    else if (name === "meta") readMeta(song, value);
    else if (name === "chorus") recall({ section: "chorus" });
    else if (COMMENTS.has(name)) {
      // "{c: Chorus}" either names the lyrics right below it or, alone, sings that section again.
      // Before the first section it is a remark on the song ("{c: Intro}"), never a section.
      const heading = sectionFromLabel(value);
      if (heading.kept !== undefined || !value.trim() || song.sectionCount === 0) continue;
      if (lines[i]?.type === "lyric") readBlock(heading);
      else recall(heading);
    } else if (name.startsWith("start_of_")) {
      const kind = name.slice("start_of_".length);
      const end = `end_of_${kind}`;
      const body: string[] = [];
      while (i < lines.length) {
        const inner = lines[i++];
        if (inner.type === "directive" && inner.name === end) break;
        if (inner.type === "lyric") body.push(inner.text);
      }
      if (NOT_LYRICS.has(kind)) continue;
      const label = environmentLabel(value);
      const section: SectionName =
        kind === "chorus"
          ? { section: "chorus" }
          : kind === "bridge"
            ? { section: "bridge" }
            : kind === "verse" || kind === "textblock"
              ? { section: "verse" }
              : sectionFromLabel(kind);
      addSung(label ? labelled(section, label) : section, body);
    }
  }
  return song.build();
}

/** "{soc: Refrain 2}": a label that is a heading names the section; another one is only shown. */
function labelled(environment: SectionName, label: string): SectionName {
  const named = sectionFromLabel(label);
  return named.kept === undefined ? named : { section: environment.section, kept: named.kept };
}

function readMeta(song: SongBuilder, value: string): void {
  const match = /^(\S+)\s+(.+)$/.exec(value.trim());
  if (!match) return;
  const key = match[1].toLowerCase();
  if (key === "title") song.addTitle(match[2]);
  else if (key in authorDirectives) song.addAuthor(match[2], authorDirectives[key]);
  else if (key === "copyright") song.copyright = match[2].trim();
  else if (key === "ccli") song.ccli = match[2].trim();
  else if (key === "key") song.setKey(match[2]);
  else if (key === "capo") song.setCapo(match[2]);
}
