// SundayPlus songs (.ptf): a property list ("[#title: "", #Author: …, #Cell1: [#rtf: "{\rtf1…}",
// #MARKER_NAME: …], …]") whose cells are the song's slides, each an RTF document. "\^92" in the
// list's strings stands for the byte 0x92 of windows-1252; the marker name stands in for an
// empty title.

import { readRtf } from "./readRtf";
import { SongBuilder, type ImportedSong } from "./songRecord";

const PROPERTY = /#(\w+):\s*"([^"]*)"/g;
const CELL_RTF = /#cell\d+:\s*\[#rtf:\s*"((?:[^"]|"(?!\s*,\s*#))*)"/gi;

export const isSundayPlus = (text: string) =>
  text.startsWith("[#") && /#FILE_TYPE:\s*"Song"/i.test(text.slice(0, 4000));

export function readSundayPlus(text: string): ImportedSong {
  const song = new SongBuilder("sundayplus");
  const properties = new Map<string, string>();
  for (const m of text.matchAll(PROPERTY)) {
    const key = m[1].toLowerCase();
    if (!properties.has(key)) properties.set(key, m[2]);
  }
  song.addTitle(properties.get("title") ?? "");
  song.addTitle(properties.get("marker_name") ?? "");
  if (properties.get("author")) song.addAuthor(properties.get("author")!);
  song.copyright = properties.get("copyright")?.trim() || undefined;
  song.ccli = properties.get("ccli")?.trim() || undefined;
  for (const cell of text.matchAll(CELL_RTF)) {
    const rtf = cell[1].replace(/\\\^([0-9a-f]{2})/gi, "\\'$1");
    song.addAndSing({ section: "verse" }, readRtf(rtf));
  }
  return song.build();
}
