// OpenLP's song database: songs with their authors, song books and topics in tables of their
// own; each song's lyrics column holds an XML document of verses ("<verse type="v" label="1">"),
// its verse order a list of codes ("v1 c1 v2"). Formatting tags ("{st}…{/st}") are not lyrics,
// "[---]" is a slide break.

import { parseXmlTree, childElement, childElements, textContent } from "./parseXmlTree";
import { text, type Row, type SongDatabase } from "./sqliteDatabase";
import {
  SongBuilder,
  sectionFromCode,
  type AuthorRole,
  type ImportedSong,
  type SongProgress,
} from "./songRecord";

const FORMATTING_TAG = /\{\/?[a-z0-9_]{1,12}\}/gi;
const SLIDE_BREAK = /^\s*\[-{3}\]\s*$|^\s*\[={3}\]\s*$/;
const authorRoles: Readonly<Record<string, AuthorRole>> = {
  words: "words",
  music: "music",
  translation: "translation",
};

export const isOpenLpDatabase = (db: SongDatabase) =>
  db.tables().has("songs") && db.tables().has("authors") && db.columns("songs").has("lyrics");

/** The rows of `table` grouped by the value of `key`, or nothing when the table is absent. */
function groupBy(db: SongDatabase, table: string, key: string, sql: string): Map<string, Row[]> {
  const out = new Map<string, Row[]>();
  if (!db.tables().has(table)) return out;
  for (const row of db.rows(sql)) {
    const id = text(row[key]);
    out.set(id, [...(out.get(id) ?? []), row]);
  }
  return out;
}

function addLyrics(song: SongBuilder, lyrics: string, verseOrder: string): void {
  const byCode = new Map<string, number>();
  const fileOrder: number[] = [];
  const tree = parseXmlTree(lyrics.replace(/^\s*<\?xml[^>]*\?>/, ""));
  const verses = "root" in tree ? childElements(childElement(tree.root, "lyrics")!, "verse") : [];
  for (const verse of verses) {
    const code = `${verse.attributes.type ?? "v"}${verse.attributes.label ?? ""}`.toLowerCase();
    const slides: string[][] = [[]];
    for (const line of textContent(verse)
      .replace(FORMATTING_TAG, "")
      .split(/\r\n?|\n/)) {
      if (SLIDE_BREAK.test(line)) slides.push([]);
      else slides[slides.length - 1].push(line);
    }
    const index = song.addSlides(sectionFromCode(code), slides);
    if (index === undefined) continue;
    byCode.set(code, index);
    fileOrder.push(index);
  }
  const named = verseOrder
    .split(/[\s,]+/)
    .filter(Boolean)
    .flatMap((token) => {
      const code = token.toLowerCase();
      const index = byCode.get(code) ?? byCode.get(`${code}1`);
      return index === undefined ? [] : [index];
    });
  song.singOrder(named, fileOrder, "keep");
}

/** Every song of the database; a damaged table throws. `onSong` follows the reading. */
export function readOpenLp(db: SongDatabase, onSong?: SongProgress): ImportedSong[] {
  const books = new Map(
    db.tables().has("song_books")
      ? db.rows("SELECT id, name FROM song_books").map((r) => [text(r.id), text(r.name)])
      : [],
  );
  const typed = db.tables().has("authors_songs") && db.columns("authors_songs").has("author_type");
  const authors = groupBy(
    db,
    "authors_songs",
    "song_id",
    `SELECT s.song_id, a.display_name, a.first_name, a.last_name${typed ? ", s.author_type" : ""}
       FROM authors_songs s JOIN authors a ON a.id = s.author_id`,
  );
  // Newer databases keep several books per song, each with its entry.
  const entries = groupBy(
    db,
    "songs_songbooks",
    "song_id",
    "SELECT song_id, songbook_id, entry FROM songs_songbooks",
  );
  const columns = db.columns("songs");
  const has = (c: string) => (columns.has(c) ? c : "NULL AS " + c);
  const songs = db.rows(
    `SELECT id, title, ${has("alternate_title")}, lyrics, ${has("verse_order")},
            ${has("copyright")}, ${has("ccli_number")}, ${has("song_number")}, ${has("song_book_id")}
       FROM songs ORDER BY id`,
  );
  return songs.map((row, i) => {
    onSong?.(i, songs.length);
    const song = new SongBuilder("openlp");
    song.addTitle(text(row.title));
    song.addTitle(text(row.alternate_title));
    for (const a of authors.get(text(row.id)) ?? []) {
      const name = text(a.display_name) || [text(a.first_name), text(a.last_name)].join(" ").trim();
      song.addAuthor(name, authorRoles[text(a.author_type)]);
    }
    song.copyright = text(row.copyright).trim() || undefined;
    song.ccli = text(row.ccli_number).trim() || undefined;
    for (const e of entries.get(text(row.id)) ?? []) {
      const name = books.get(text(e.songbook_id));
      if (name) song.songbooks.push(text(e.entry) ? { name, entry: text(e.entry) } : { name });
    }
    const book = books.get(text(row.song_book_id));
    if (book && !song.songbooks.length) {
      const entry = text(row.song_number).trim();
      song.songbooks.push(entry ? { name: book, entry } : { name: book });
    }
    addLyrics(song, text(row.lyrics), text(row.verse_order));
    return song.build();
  });
}
