// VideoPsalm songbooks: one file holds a book of songs, each with its title in "Text", its
// authors, copyright and CCLI number, and its verses in order.

import { fieldsOf, type Fields } from "../../../sync/fieldReaders";
import { SongBuilder, type ImportedSong } from "./songRecord";

const textField = (value: unknown): string =>
  typeof value === "string" ? value : typeof value === "number" ? String(value) : "";

/** Whether a parsed value is a songbook (an object with a list of songs). */
export function isVideoPsalmBook(value: unknown): value is Fields & { Songs: unknown[] } {
  return Array.isArray(fieldsOf(value)?.Songs);
}

export function readVideoPsalm(book: Fields & { Songs: unknown[] }): ImportedSong[] {
  const bookName = textField(book.Text).trim();
  return book.Songs.flatMap((value) => {
    const fields = fieldsOf(value);
    if (!fields) return [];
    const song = new SongBuilder("videopsalm");
    song.addTitle(textField(fields.Text));
    song.addTitle(textField(fields.Alias));
    song.addAuthor(textField(fields.Author), "words");
    song.addAuthor(textField(fields.Composer), "music");
    song.copyright = textField(fields.Copyright).replace(/\s+/g, " ").trim() || undefined;
    song.ccli = textField(fields.CCLI).trim() || undefined;
    const entry = textField(fields.ID).trim();
    if (bookName || entry)
      song.songbooks.push(entry ? { name: bookName, entry } : { name: bookName });
    const verses = Array.isArray(fields.Verses) ? fields.Verses : [];
    for (const verse of verses)
      song.addAndSing({ section: "verse" }, textField(fieldsOf(verse)?.Text).split(/\r\n?|\n/));
    return [song.build()];
  });
}
