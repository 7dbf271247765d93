// SongSelect's older import file (".usr"): INI-like, one "[S A<song number>]" section with the
// title, authors and copyright holders joined by "|", the section names in "Fields" and their
// lyrics in "Words", fields separated by "/t" and lines by "/n".

import { SongBuilder, sectionFromLabel, type ImportedSong } from "./songRecord";

export const USR_FILE_TYPE = /^\s*Type\s*=\s*SongSelect Import File\s*$/im;
const SONG_SECTION = /^\s*\[S A?(\d*)\]\s*$/i;
const ENTRY = /^\s*([A-Za-z]+)\s*=(.*)$/;

export function readSongSelectUsr(text: string): ImportedSong {
  const song = new SongBuilder("songselect-usr");
  const values = new Map<string, string>();
  let inSong = false;
  for (const line of text.split(/\r\n?|\n/)) {
    const section = SONG_SECTION.exec(line);
    if (section) {
      inSong = true;
      if (section[1]) song.ccli = section[1];
      continue;
    }
    if (/^\s*\[/.test(line)) inSong = false;
    const entry = inSong ? ENTRY.exec(line) : null;
    if (entry) values.set(entry[1].toLowerCase(), entry[2].trim());
  }
  song.addTitle(values.get("title") ?? "");
  for (const name of (values.get("author") ?? "").split("|")) song.addAuthor(name);
  const holders = (values.get("copyright") ?? "").split("|").map((h) => h.trim());
  if (holders.some(Boolean)) song.copyright = `© ${holders.filter(Boolean).join(" ; ")}`;

  const fields = (values.get("fields") ?? "").split("/t");
  const words = (values.get("words") ?? "").split("/t");
  words.forEach((lyrics, i) =>
    song.addAndSing(sectionFromLabel(fields[i] ?? ""), lyrics.split("/n")),
  );
  return song.build();
}
