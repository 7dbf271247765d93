// SongPro text exports: "#T" then the title, then sections as "#1"…"#7" (verses), "#C" and
// "#C2" (choruses), "#B" (bridge), "#PR" (pre-chorus), "#D", "#MS", "#NT", each followed by an RTF
// document (empty ones hold a blank paragraph); then plain settings: "#A" author, "#R"
// copyright, "#O" a number, fonts and colours up to "#E".

import { readRtf } from "./readRtf";
import { SongBuilder, type ImportedSong, type SectionName } from "./songRecord";

const CODE_LINE = /^#([A-Z]{1,3}\d?|\d{1,2})\s*$/;
const sections: Readonly<Record<string, SectionName | undefined>> = {
  C: { section: "chorus" },
  C2: { section: "chorus", number: 2 },
  B: { section: "bridge" },
  PR: { section: "prechorus" },
};
/** Codes whose value is a setting or a note, never lyrics. */
const SETTINGS = new Set(["T", "A", "R", "O", "NT", "D", "MS", "E"]);

export function isSongPro(text: string): boolean {
  const lines = text.split(/\r\n?|\n/, 8);
  return lines[0]?.trim() === "#T" && lines.some((l) => /^#(?:C|1)\s*$/.test(l.trim()));
}

export function readSongPro(text: string): ImportedSong {
  const song = new SongBuilder("songpro");
  const values = new Map<string, string[]>();
  const order: string[] = [];
  let code: string | undefined;
  for (const line of text.split(/\r\n?|\n/)) {
    const match = CODE_LINE.exec(line.trim());
    if (match) {
      code = match[1];
      if (!values.has(code)) order.push(code);
      values.set(code, []);
    } else if (code) values.get(code)!.push(line);
  }
  const value = (c: string) => (values.get(c) ?? []).join("\n").trim();
  song.addTitle(value("T"));
  // "Words: John Newton" names the words' author.
  const author = value("A");
  const words = /^Words\s*:\s*/i.exec(author);
  if (author) song.addAuthor(author.slice(words?.[0].length ?? 0), words ? "words" : undefined);
  song.copyright = value("R") || undefined;

  const verses: number[] = [];
  const others: number[] = [];
  let chorus: number | undefined;
  for (const c of order) {
    if (SETTINGS.has(c)) continue;
    const name = /^\d+$/.test(c) ? { section: "verse" as const, number: Number(c) } : sections[c];
    if (!name) continue;
    const index = song.addSection(name, readRtf(value(c)));
    if (index === undefined) continue;
    if (name.section === "verse") verses.push(index);
    else if (c === "C") chorus = index;
    else others.push(index);
  }
  // The chorus is written once; it is sung after every verse.
  const named = verses.flatMap((v) => (chorus === undefined ? [v] : [v, chorus]));
  song.singOrder(named, [...verses, ...(chorus === undefined ? [] : [chorus]), ...others]);
  return song.build();
}
