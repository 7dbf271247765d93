// Plain lyrics: the same auto-split as a pasted text, its slides gathered back into sections so
// that a repeated refrain is one section sung twice.

import { parseSongText, type ParsedSlide } from "../../library/parseSongText";
import { SongBuilder, type ImportedSong } from "./songRecord";

// A line of chord names only, as written above lyrics: "G   D/F#   Em7   C". Each alteration
// after the first number starts with its sign, so a long run of digits has one reading only.
const CHORD_NAME =
  /^[A-G][#b]?(?:maj|min|dim|aug|sus|add|m|M)?\d*(?:[#b+-]\d+)*(?:sus\d?)?(?:\/[A-G][#b]?)?$/;

function isChordLine(line: string): boolean {
  const tokens = line.trim().split(/\s+/);
  return (
    tokens[0] !== "" &&
    tokens.every((t) => CHORD_NAME.test(t)) &&
    (tokens.length >= 2 || tokens[0].length >= 2)
  );
}

const LATER_PART = / \(([2-9]|\d{2,})\/\d+\)$/;
const ANY_PART = / \(\d+\/\d+\)$/;

/** Slides back into sections: a " (2/3)" slide continues the section of the slide before it. */
function sectionsOf(slides: readonly ParsedSlide[]): ParsedSlide[] {
  const sections: ParsedSlide[] = [];
  for (const slide of slides) {
    const label = slide.label.replace(ANY_PART, "");
    const last = sections[sections.length - 1];
    if (last && LATER_PART.test(slide.label) && last.label === label)
      last.lines.push(...slide.lines);
    else sections.push({ section: slide.section, label, lines: [...slide.lines] });
  }
  return sections;
}

export function readPlainText(text: string): ImportedSong {
  const lyrics = text
    .split(/\r\n?|\n/)
    .filter((line) => !isChordLine(line))
    .join("\n");
  const parse = parseSongText(lyrics);
  const song = new SongBuilder("text");
  if (parse.title) song.addTitle(parse.title);
  const added = new Map<string, number | undefined>();
  for (const section of sectionsOf(parse.slides)) {
    const key = `${section.section}\n${section.label}\n${section.lines.join("\n")}`;
    if (!added.has(key))
      added.set(
        key,
        song.addSection({ section: section.section, kept: section.label }, section.lines),
      );
    song.sing(added.get(key));
  }
  return song.build();
}
