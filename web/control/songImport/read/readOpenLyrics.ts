// OpenLyrics songs (0.8 and 0.9): properties, verses in one language, the verse order. Chords
// are kept beside the lines for musicians; comments and formatting tags inside lines are dropped,
// the text they wrap is kept.

import {
  childElement,
  childElements,
  childText,
  textContent,
  type XmlElement,
  type XmlNode,
} from "./parseXmlTree";
import { openLyricsChordName } from "./openLyricsChord";
import { placeOnCleanLines } from "./sectionChords";
import {
  SongBuilder,
  sectionFromCode,
  type AuthorRole,
  type ImportedSong,
  type SectionChord,
} from "./songRecord";

const authorRoles: Readonly<Record<string, AuthorRole>> = {
  words: "words",
  music: "music",
  translation: "translation",
};
// Inside <lines>: what is never sung. Chords and formatting tags keep the text they wrap.
const SILENT = new Set(["comment", "beat"]);

const primaryLanguage = (lang: string | undefined): string =>
  (lang ?? "").split(/[-_]/)[0].toLowerCase();

/**
 * The lines of one <lines> element, as projected, and their chords. Line breaks are <br/>; files
 * from older tools break lines with plain newlines and no <br/> at all, so newlines count only
 * when there is no <br/>. A chord sits over the text that follows it (0.8's empty <chord/>) or
 * that it wraps (0.9).
 */
function linesOf(element: XmlElement): { lines: string[]; chords: SectionChord[] } {
  const hasBreak = (node: XmlNode): boolean =>
    typeof node !== "string" && (node.name === "br" || node.children.some(hasBreak));
  const newlinesBreak = !element.children.some(hasBreak);
  const raw: string[] = [""];
  const chords: SectionChord[] = [];
  const walk = (node: XmlNode) => {
    if (typeof node === "string") {
      const parts = (newlinesBreak ? node : node.replace(/[\r\n]+/g, " ")).split(/\r\n?|\n/);
      raw[raw.length - 1] += parts[0];
      raw.push(...parts.slice(1));
    } else if (node.name === "br") raw.push("");
    else if (!SILENT.has(node.name)) {
      const chord = node.name === "chord" ? openLyricsChordName(node) : undefined;
      if (chord) chords.push({ line: raw.length - 1, at: raw[raw.length - 1].length, chord });
      node.children.forEach(walk);
    }
  };
  element.children.forEach(walk);
  return placeOnCleanLines(raw, chords);
}

export function readOpenLyrics(root: XmlElement): ImportedSong {
  const song = new SongBuilder("openlyrics");
  const properties = childElement(root, "properties");
  for (const title of childElements(childElement(properties, "titles") ?? root, "title"))
    song.addTitle(textContent(title));
  for (const author of childElements(childElement(properties, "authors") ?? root, "author"))
    song.addAuthor(textContent(author), authorRoles[author.attributes.type ?? ""]);
  song.copyright = childText(properties, "copyright") || undefined;
  song.ccli = childText(properties, "cclino") || undefined;
  song.setKey(childText(properties, "key"));
  song.setTranspose(childText(properties, "transposition"));
  for (const book of childElements(childElement(properties, "songbooks") ?? root, "songbook")) {
    const name = (book.attributes.name ?? "").trim();
    const entry = (book.attributes.entry ?? "").trim();
    if (name || entry) song.songbooks.push(entry ? { name, entry } : { name });
  }

  // One language: that of the first verse. Verses without a language belong to every one.
  const verses = childElements(childElement(root, "lyrics") ?? root, "verse");
  const language = primaryLanguage(verses.find((v) => v.attributes.lang)?.attributes.lang);
  const byName = new Map<string, number>();
  const fileOrder: number[] = [];
  // A second language: that of the first verse in another one, shown under the first.
  const second = primaryLanguage(
    verses.find((v) => v.attributes.lang && primaryLanguage(v.attributes.lang) !== language)
      ?.attributes.lang,
  );
  const translated = new Map<string, string[]>();
  for (const verse of verses) {
    const lang = verse.attributes.lang;
    if (lang && second && primaryLanguage(lang) === second) {
      const key = (verse.attributes.name ?? "").trim().toLowerCase();
      if (!translated.has(key))
        translated.set(
          key,
          childElements(verse, "lines").flatMap((l) => linesOf(l).lines),
        );
      continue;
    }
    if (lang && primaryLanguage(lang) !== language) continue;
    const name = (verse.attributes.name ?? "").trim();
    const key = name.toLowerCase();
    if (byName.has(key)) continue;
    // Each <lines> of a verse is a part the file shows on a slide of its own.
    const parts = childElements(verse, "lines").map(linesOf);
    const index = song.addSlides(
      sectionFromCode(name),
      parts.map((p) => p.lines),
    );
    if (index === undefined) continue;
    let first = 0;
    const chords: SectionChord[] = [];
    for (const part of parts) {
      chords.push(...part.chords.map((c) => ({ ...c, line: c.line + first })));
      first += part.lines.length;
    }
    song.setChords(index, chords);
    byName.set(key, index);
    fileOrder.push(index);
  }

  for (const [key, lines] of translated) song.setSecondary(byName.get(key), lines);

  const named = childText(properties, "verseorder")
    .split(/\s+/)
    .flatMap((name) => byName.get(name.toLowerCase()) ?? []);
  song.singOrder(named, fileOrder, "keep");
  return song.build();
}
