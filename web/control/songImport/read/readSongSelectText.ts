// SongSelect lyrics as plain text: the title, sections each under a heading line ("Verse 1",
// "Chorus"), then a footer with the authors, the CCLI song number, the copyright holders and the
// licence lines, which are credits, not lyrics.

import { detectSectionHeading } from "../../library/sectionHeading";
import { SongBuilder, sectionFromLabel, type ImportedSong } from "./songRecord";

export const CCLI_SONG_LINE = /^\s*CCLI Song\s*#\s*(\d+)/i;
const LICENCE_LINE = /^\s*(?:CCLI Licen[cs]e\s*#|For use solely\b)/i;
const COPYRIGHT_LINE = /^\s*(?:©|\(c\)|copyright\b)\s*/i;
const AUTHOR_SEPARATOR = /\||,(?=\s)/;
// SongSelect headings the pasted-lyrics matcher has no section for: kept as they are written.
const OTHER_HEADING =
  /^(?:misc|instrumental|turnaround|channel|post-chorus|spoken|rap|breakdown|descant)(?: \d{1,2})?$/i;

/** Runs of non-blank lines, trimmed. */
function blocksOf(lines: readonly string[]): string[][] {
  const blocks: string[][] = [];
  let block: string[] = [];
  for (const line of lines) {
    if (line.trim()) block.push(line.trim());
    else if (block.length) {
      blocks.push(block);
      block = [];
    }
  }
  if (block.length) blocks.push(block);
  return blocks;
}

function readFooter(song: SongBuilder, footer: readonly string[]): void {
  const holders: string[] = [];
  let inCopyright = false;
  for (const line of footer) {
    const ccli = CCLI_SONG_LINE.exec(line);
    if (ccli) song.ccli = ccli[1];
    if (ccli || LICENCE_LINE.test(line)) {
      inCopyright = false;
    } else if (COPYRIGHT_LINE.test(line)) {
      inCopyright = true;
      holders.push(line.replace(COPYRIGHT_LINE, ""));
    } else if (inCopyright) {
      holders.push(line);
    } else if (!song.authors.length) {
      for (const name of line.split(AUTHOR_SEPARATOR)) song.addAuthor(name);
    }
  }
  if (holders.length) song.copyright = `© ${holders.join(" ; ")}`;
}

export function readSongSelectText(text: string): ImportedSong {
  const song = new SongBuilder("songselect");
  const blocks = blocksOf(text.split(/\r\n?|\n/));
  // The footer is the block holding the CCLI song number.
  let footerAt = blocks.findIndex((b) => b.some((line) => CCLI_SONG_LINE.test(line)));
  if (footerAt < 0) footerAt = blocks.length;
  readFooter(song, blocks.slice(footerAt).flat());

  const lyrics = blocks.slice(0, footerAt);
  if (lyrics.length > 1 && lyrics[0].length === 1) song.addTitle(lyrics.shift()![0]);
  for (const block of lyrics) {
    const first = block[0];
    const heading = detectSectionHeading(first);
    const isHeading = block.length > 1 && ((heading && !heading.rest) || OTHER_HEADING.test(first));
    if (isHeading) song.addAndSing(sectionFromLabel(first), block.slice(1));
    else song.addAndSing({ section: "verse" }, block);
  }
  return song.build();
}
