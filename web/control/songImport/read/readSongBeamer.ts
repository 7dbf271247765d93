// SongBeamer songs (.sng): "#Key=value" lines, then sections between "---" lines ("--" starts a
// new slide within one). A section's first line may be its label ("Verse 1", "Refrain");
// "#VerseOrder" lists the labels in singing order. "#Chords" holds base64 "column,line,chord"
// entries, kept for musicians. Older files are windows-1252 without saying so (decoded before).

import {
  SongBuilder,
  sectionFromLabel,
  type ImportedSong,
  type SectionChord,
  type SectionName,
} from "./songRecord";

const HEADER_LINE = /^#([A-Za-z()]+)=(.*)$/;
const SECTION_RULE = /^\s*---\s*$/;
const SLIDE_RULE = /^\s*--\s*$/;
const VERSE_NUMBER = /^(\d{1,2})\.\s+(?=\S)/;
const SONGBOOK_ENTRY = /^(.*?)\s*\/\s*(\S+)$/;

/** Whether the text opens with SongBeamer's header and has a section rule. */
export function isSongBeamer(text: string): boolean {
  const lines = text.trimStart().split(/\r\n?|\n/, 40);
  return (
    HEADER_LINE.test(lines[0] ?? "") &&
    /^#(?:LangCount|Title|Editor|Version)=/m.test(lines.join("\n")) &&
    lines.some((l) => SECTION_RULE.test(l))
  );
}

type Part = { label?: SectionName; labelText?: string; slides: string[][]; firstLine: number[] };

function chordsOf(encoded: string): { line: number; at: number; chord: string }[] {
  let decoded: string;
  try {
    decoded = atob(encoded.trim());
  } catch {
    return [];
  }
  return decoded.split(/\r\n?|\n/).flatMap((entry) => {
    const match = /^(\d+),(\d+),(.+)$/.exec(entry.trim());
    return match ? [{ at: Number(match[1]), line: Number(match[2]), chord: match[3] }] : [];
  });
}

export function readSongBeamer(text: string): ImportedSong {
  const song = new SongBuilder("songbeamer");
  const header = new Map<string, string>();
  const lines = text.split(/\r\n?|\n/);
  let i = 0;
  for (; i < lines.length && !SECTION_RULE.test(lines[i]); i++) {
    const match = HEADER_LINE.exec(lines[i].trim());
    if (match) header.set(match[1].toLowerCase(), match[2].trim());
  }
  song.addTitle(header.get("title") ?? "");
  for (const key of ["author", "melody"] as const) {
    for (const name of (header.get(key) ?? "").split(/\s*[|;]\s*/))
      if (name) song.addAuthor(name, key === "melody" ? "music" : undefined);
  }
  song.copyright = header.get("(c)") || undefined;
  song.ccli = header.get("ccli") || undefined;
  const book = header.get("songbook");
  if (book) {
    const entry = SONGBOOK_ENTRY.exec(book);
    song.songbooks.push(entry ? { name: entry[1], entry: entry[2] } : { name: book });
  }

  // Lines are counted as the chord entries count them: lyrics and rules, not labels.
  const parts: Part[] = [];
  let counted = 0;
  let part: Part | undefined;
  for (i++; i < lines.length; i++) {
    const line = lines[i];
    if (SECTION_RULE.test(line)) {
      part = undefined;
      counted++;
      continue;
    }
    if (!part) {
      part = { slides: [[]], firstLine: [] };
      parts.push(part);
      const label = sectionFromLabel(line);
      if (line.trim() && label.kept === undefined) {
        part.label = label;
        part.labelText = line.trim().toLowerCase();
        continue;
      }
    }
    if (SLIDE_RULE.test(line)) {
      part.slides.push([]);
      counted++;
      continue;
    }
    part.slides[part.slides.length - 1].push(line);
    part.firstLine.push(counted++);
  }

  const chords = chordsOf(header.get("chords") ?? "");
  const byLabel = new Map<string, number>();
  const fileOrder: number[] = [];
  for (const p of parts) {
    let name: SectionName = p.label ?? { section: "verse" };
    const first = p.slides.find((s) => s.some((l) => l.trim()));
    const numbered = !p.label && first ? VERSE_NUMBER.exec(first.find((l) => l.trim())!) : null;
    if (numbered && first) {
      name = { section: "verse", number: Number(numbered[1]) };
      const at = first.findIndex((l) => l.trim());
      first[at] = first[at].replace(VERSE_NUMBER, "");
    }
    const index = song.addSlides(name, p.slides);
    if (index === undefined) continue;
    // The part's raw lines map one to one onto the kept lines only when none was blank.
    const raw = p.slides.flat();
    if (raw.every((l) => l.trim())) {
      const kept: SectionChord[] = [];
      p.firstLine.forEach((global, local) => {
        for (const c of chords) if (c.line === global) kept.push({ ...c, line: local });
      });
      song.setChords(index, kept);
    }
    if (p.labelText) byLabel.set(p.labelText, index);
    fileOrder.push(index);
  }
  const named = (header.get("verseorder") ?? "").split(",").flatMap((label) => {
    const index = byLabel.get(label.trim().toLowerCase());
    return index === undefined ? [] : [index];
  });
  song.singOrder(named, fileOrder, "keep");
  return song.build();
}
