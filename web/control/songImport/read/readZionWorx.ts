// ZionWorx CSV exports: no header row; each row a song as number, title, an empty field, the
// lyrics (verses between blank lines, headings where the operator wrote them), author and
// copyright. Written in ISO-8859-1 (decoded before).

import { parseCsv } from "./parseCsv";
import { addLabelledText } from "./readLabelledText";
import { SongBuilder, type ImportedSong } from "./songRecord";

const FIELDS = { title: 1, lyrics: 3, author: 4, copyright: 5 } as const;
const MIN_FIELDS = 6;

/** A first record that opens with a quoted number, then a title, and holds the lyrics field. */
export function isZionWorxCsv(text: string): boolean {
  if (!/^"\d+","[^"]/.test(text)) return false;
  const first = parseCsv(text.slice(0, 64 * 1024))[0];
  return !!first && first.length >= MIN_FIELDS && /\n/.test(first[FIELDS.lyrics]);
}

export function readZionWorx(text: string): ImportedSong[] {
  return parseCsv(text)
    .filter((row) => row.length >= MIN_FIELDS)
    .map((row) => {
      const song = new SongBuilder("zionworx");
      song.addTitle(row[FIELDS.title]);
      if (row[FIELDS.author].trim()) song.addAuthor(row[FIELDS.author]);
      song.copyright = row[FIELDS.copyright].trim() || undefined;
      addLabelledText(song, row[FIELDS.lyrics].split(/\r\n?|\n/));
      return song.build();
    });
}
