// One song file, whatever program wrote it: decoded, its format recognised from its content (the
// name's extension only decides between ChordPro and plain text), read into song records. A file
// that gives no song says why, in French; nothing here throws on bad input.

import { DamagedRecord } from "./binaryRecord";
import { decodeSongText } from "./decodeSongText";
import { parseLooseJson } from "./parseLooseJson";
import { parseXmlTree, childElement, childElements, type XmlElement } from "./parseXmlTree";
import { parseDirective, readChordPro } from "./readChordPro";
import { isEasySlides, readEasySlides } from "./readEasySlides";
import { isEasyWorshipSchedule, readEasyWorshipSchedule } from "./readEasyWorshipSchedule";
import { isLyrix, readLyrix } from "./readLyrix";
import { readOpenLyrics } from "./readOpenLyrics";
import { readOpenSong } from "./readOpenSong";
import { readPlainText } from "./readPlainText";
import { readPowerPraise } from "./readPowerPraise";
import { isPresentationManagerSong, readPresentationManager } from "./readPresentationManager";
import { isProPresenterDocument, readProPresenter } from "./readProPresenter";
import { isSongBeamer, readSongBeamer } from "./readSongBeamer";
import { isSongPro, readSongPro } from "./readSongPro";
import { isSongShowPlus, readSongShowPlus } from "./readSongShowPlus";
import { isSundayPlus, readSundayPlus } from "./readSundayPlus";
import { isWordsOfWorship, readWordsOfWorship } from "./readWordsOfWorship";
import { isWorshipAssistantCsv, readWorshipAssistant } from "./readWorshipAssistant";
import { isZionWorxCsv, readZionWorx } from "./readZionWorx";
import { CCLI_SONG_LINE, readSongSelectText } from "./readSongSelectText";
import { USR_FILE_TYPE, readSongSelectUsr } from "./readSongSelectUsr";
import { isVideoPsalmBook, readVideoPsalm } from "./readVideoPsalm";
import { songImportMessages as messages } from "./songImportMessages";
import type { ImportedSong, SongFormat } from "./songRecord";

/** Larger files are not songs (a songbook of a thousand songs is a few megabytes). */
export const MAX_SONG_FILE_BYTES = 16 * 1024 * 1024;
/** Only this many characters at the start decide a text file's format. */
const DETECTION_HEAD_CHARS = 8000;

export type SongFileRead =
  { name: string; format: SongFormat; songs: ImportedSong[] } | { name: string; error: string };

const CHORDPRO_NAME = /\.(?:cho|chordpro|chopro|crd)$/i;
// Directives that only ChordPro files hold; "{a directive}" alone could be anything.
const CHORDPRO_DIRECTIVE =
  /^(?:title|t|subtitle|st|start_of_\w+|end_of_\w+|so[cvbtg]|eo[cvbtg]|chorus|comment|ci|cb|artist|composer|lyricist|key|capo|tempo|define|meta)$/;
// A chord in brackets inside a lyric line: "Swing [D]low". A line that is only "[Refrain]" is a
// heading, not a chord.
const INLINE_CHORD = /\S\s*\[[A-G][#b]?[^\]\s]{0,12}\]|\[[A-G][#b]?[^\]\s]{0,12}\]\s*\S/g;
const MIN_INLINE_CHORD_LINES = 2;
// Text documents that are plainly not song files, whatever lines they hold.
const DOCUMENT_NAME = /\.(md|markdown|html?|css|js)$/i;
// A binary file by a database's name that no database reader took: encrypted, or not a database.
const DATABASE_NAME = /\.(?:db|sqlite3?|mb)$/i;
const SONGSELECT_USR_SECTION = /^\s*\[S A?\d*\]\s*$/m;

/** The songs that have lyrics, or the reason when none has. */
function ok(name: string, format: SongFormat, songs: ImportedSong[]): SongFileRead {
  const sung = songs.filter((s) => s.order.length > 0);
  return sung.length ? { name, format, songs: sung } : { name, error: messages.noLyrics };
}

/** A reader's songs as a file's result: those without lyrics left out, untitled ones named. */
export function songFileRead(
  name: string,
  format: SongFormat,
  songs: ImportedSong[],
): SongFileRead {
  const read = ok(name, format, songs);
  if ("songs" in read)
    for (const song of read.songs)
      if (!song.titles.length) song.titles.push(titleFromFileName(name));
  return read;
}

const hasChordProDirective = (head: string) =>
  head.split("\n").some((line) => CHORDPRO_DIRECTIVE.test(parseDirective(line)?.name ?? ""));

/** Whether lyric lines carry chords in brackets, the way ChordPro files without directives do. */
function hasInlineChords(head: string): boolean {
  let lines = 0;
  for (const line of head.split("\n")) {
    INLINE_CHORD.lastIndex = 0;
    if (INLINE_CHORD.test(line) && ++lines >= MIN_INLINE_CHORD_LINES) return true;
  }
  return false;
}

/** "Amazing Grace.xml" gives "Amazing Grace"; OpenSong files have no extension at all. */
export function titleFromFileName(name: string): string {
  const base = name.slice(name.lastIndexOf("/") + 1);
  return base.replace(/\.[A-Za-z0-9][A-Za-z0-9-]{0,8}$/, "").trim() || base;
}

function readXml(name: string, text: string): SongFileRead {
  const tree = parseXmlTree(text);
  if ("error" in tree) return { name, error: messages.invalidXml(tree.error) };
  const root: XmlElement = tree.root;
  if (isProPresenterDocument(root)) return ok(name, "propresenter", [readProPresenter(root)]);
  if (root.name === "ppl") return ok(name, "powerpraise", [readPowerPraise(root)]);
  if (isEasySlides(root)) return ok(name, "easyslides", readEasySlides(root));
  if (isPresentationManagerSong(root))
    return ok(name, "presentationmanager", [readPresentationManager(root)]);
  if (root.name !== "song") return { name, error: messages.otherXml };
  const lyrics = childElement(root, "lyrics");
  // The structure decides, not the namespace: some files misspell it.
  if (childElement(root, "properties") || (lyrics && childElements(lyrics, "verse").length))
    return ok(name, "openlyrics", [readOpenLyrics(root)]);
  if (lyrics) return ok(name, "opensong", [readOpenSong(root)]);
  return { name, error: messages.otherXml };
}

function readJson(name: string, text: string): SongFileRead {
  const parsed = parseLooseJson(text);
  if ("error" in parsed) return { name, error: messages.invalidJson(parsed.error) };
  if (!isVideoPsalmBook(parsed.value)) return { name, error: messages.otherJson };
  return ok(name, "videopsalm", readVideoPsalm(parsed.value));
}

function readText(name: string, text: string): SongFileRead {
  const body = text.trimStart();
  const head = body.slice(0, DETECTION_HEAD_CHARS);
  if (body.startsWith("<")) return readXml(name, body);
  if (isSongBeamer(body)) return ok(name, "songbeamer", [readSongBeamer(body)]);
  if (isWorshipAssistantCsv(body)) return ok(name, "worshipassistant", readWorshipAssistant(body));
  if (isZionWorxCsv(body)) return ok(name, "zionworx", readZionWorx(body));
  if (isSongPro(body)) return ok(name, "songpro", [readSongPro(body)]);
  if (isSundayPlus(body)) return ok(name, "sundayplus", [readSundayPlus(body)]);
  if (isLyrix(body)) return ok(name, "lyrix", [readLyrix(body)]);
  if (body.startsWith("{\\rtf")) return { name, error: messages.rtf };
  // A first line that is one directive ("{titles: center}", "{soc}") is ChordPro, not JSON.
  const chordPro = CHORDPRO_NAME.test(name) || parseDirective(head.split("\n", 1)[0]) !== undefined;
  if (body.startsWith("{") && !chordPro) return readJson(name, body);
  if (body.startsWith("[")) {
    if (USR_FILE_TYPE.test(head) || SONGSELECT_USR_SECTION.test(head))
      return ok(name, "songselect-usr", [readSongSelectUsr(body)]);
  }
  if (chordPro || hasChordProDirective(head) || hasInlineChords(head))
    return ok(name, "chordpro", [readChordPro(body)]);
  if (CCLI_SONG_LINE.test(head) || /^\s*CCLI Song\s*#/im.test(body))
    return ok(name, "songselect", [readSongSelectText(body)]);
  return ok(name, "text", [readPlainText(body)]);
}

/** Reads one file's bytes. The title of a song that names none is the file's name. */
export function readSongFile(name: string, bytes: Uint8Array): SongFileRead {
  const base = name.slice(name.lastIndexOf("/") + 1);
  if (base.startsWith(".")) return { name, error: messages.hidden };
  const document = DOCUMENT_NAME.exec(base);
  if (document) return { name, error: messages.document(`.${document[1].toLowerCase()}`) };
  if (bytes.length > MAX_SONG_FILE_BYTES)
    return { name, error: messages.tooLarge(MAX_SONG_FILE_BYTES / 1024 / 1024) };
  let read: SongFileRead;
  try {
    read = readBytes(name, bytes);
  } catch (error) {
    // A reader's fault on some input must cost this file only, never the batch.
    return { name, error: error instanceof DamagedRecord ? messages.damaged : messages.unreadable };
  }
  return "songs" in read ? songFileRead(name, read.format, read.songs) : read;
}

function readBytes(name: string, bytes: Uint8Array): SongFileRead {
  // Binary song formats, known by their first bytes.
  if (isWordsOfWorship(bytes)) return ok(name, "wordsofworship", [readWordsOfWorship(bytes)]);
  if (isSongShowPlus(bytes)) return ok(name, "songshowplus", [readSongShowPlus(bytes)]);
  if (isEasyWorshipSchedule(bytes)) {
    const songs = readEasyWorshipSchedule(bytes);
    return songs === "version"
      ? { name, error: messages.scheduleVersion }
      : ok(name, "easyworship", songs);
  }
  const decoded = decodeSongText(bytes);
  if ("refused" in decoded)
    return {
      name,
      error:
        decoded.refused === "binary" && DATABASE_NAME.test(name)
          ? messages.encryptedDatabase
          : messages[decoded.refused],
    };
  if (!decoded.text.trim()) return { name, error: messages.empty };
  return readText(name, decoded.text);
}
