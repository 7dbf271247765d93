// EasyWorship 6 and 7 keep a library in two SQLite files: "Songs.db" (table song: title,
// author, copyright, reference number) and "SongWords.db" (table word: the song's id and its
// lyrics as RTF, headings such as "Verse 1" as lines of the text, a blank line between slides).

import { addLabelledText } from "./readLabelledText";
import { readRtf, isRtf } from "./readRtf";
import { text, type SongDatabase } from "./sqliteDatabase";
import { SongBuilder, type ImportedSong, type SongProgress } from "./songRecord";

export const isEasyWorship6Songs = (db: SongDatabase) =>
  db.tables().has("song") && db.columns("song").has("title");
export const isEasyWorship6Words = (db: SongDatabase) =>
  db.tables().has("word") && db.columns("word").has("words");

export function readEasyWorship6(
  songs: SongDatabase,
  words: SongDatabase,
  onSong?: SongProgress,
): ImportedSong[] {
  const lyrics = new Map<string, string>();
  for (const row of words.rows("SELECT song_id, words FROM word ORDER BY rowid"))
    if (!lyrics.has(text(row.song_id))) lyrics.set(text(row.song_id), text(row.words));
  const columns = songs.columns("song");
  const has = (c: string) => (columns.has(c) ? c : "NULL AS " + c);
  const rows = songs.rows(
    `SELECT rowid, title, ${has("author")}, ${has("copyright")}, ${has("administrator")},
            ${has("reference_number")} FROM song ORDER BY rowid`,
  );
  return rows.map((row, i) => {
    onSong?.(i, rows.length);
    const song = new SongBuilder("easyworship6");
    song.addTitle(text(row.title));
    const author = text(row.author);
    for (const name of author.split(/\s*;\s*/)) if (name) song.addAuthor(name);
    const copyright = text(row.copyright).trim();
    const administrator = text(row.administrator).trim();
    song.copyright =
      [copyright, administrator && `Admin. ${administrator}`].filter(Boolean).join(" · ") ||
      undefined;
    song.ccli = text(row.reference_number).trim() || undefined;
    const words = lyrics.get(text(row.rowid)) ?? "";
    addLabelledText(song, isRtf(words) ? readRtf(words) : words.split(/\r\n?|\n/));
    return song.build();
  });
}
