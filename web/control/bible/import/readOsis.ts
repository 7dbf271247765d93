// OSIS XML, with verses as containers (<verse osisID="Gen.1.1">…</verse>) or as milestones
// (<verse sID="Gen.1.1"/>…<verse eID="Gen.1.1"/>); titles between verses, notes and variant
// readings are left out.

import { addVerse, type BibleVersion } from "../bibleVersion";
import { resolveBook } from "../bookNames";
import { codeFromAbbreviation, newBibleRecord, type BibleOverrides } from "./bibleRecord";
import { scanXml, type ReadProgress } from "./scanXml";

const DEFAULT_CODE = "OSIS";
const PATH_SEPARATOR = /[/\\]/;
// Folders named after a format, and file names, are not the work's abbreviation.
const NOT_A_WORK = /^(?:usfm|sfm|osis|xml|usx|bibles?)$|\./i;

/**
 * A work name as a short code: some files name the work by a path ("oeb/usfm/00-Front
 * Page.usfm"), so the last segment that reads as an abbreviation counts (OEB). Empty when none
 * does, and the import then takes the code from the version's name or the file name.
 */
export function codeFromOsisWork(work: string): string {
  const segments = work.split(PATH_SEPARATOR).filter((s) => s.trim() !== "" && !NOT_A_WORK.test(s));
  for (const segment of segments.reverse()) {
    const code = codeFromAbbreviation(segment);
    if (code.length >= 2) return code;
  }
  return "";
}
// Inside <w> the Hebrew text marks morpheme boundaries with "/", which is not part of the text.
const MORPHEME_SEPARATOR = /\//g;

type VerseId = { bookId: string; chapter: number; verse: number };

function verseId(osisId: string): VerseId | undefined {
  const [bookName = "", chapter, verse] = (osisId.trim().split(/\s+/)[0] ?? "").split(".");
  const book = resolveBook(bookName);
  const c = Number(chapter);
  const v = Number(verse);
  return book && c && v ? { bookId: book.id, chapter: c, verse: v } : undefined;
}

export function readOsis(
  text: string,
  overrides: BibleOverrides = {},
  onProgress?: ReadProgress,
): BibleVersion {
  const bible = newBibleRecord(overrides, "osis");
  let current: VerseId | undefined;
  let verseText = "";
  let skipDepth = 0;
  let wordDepth = 0;
  let workSeen = false;

  const closeVerse = (): void => {
    if (current && verseText.trim() !== "")
      addVerse(bible.books, current.bookId, current.chapter, current.verse, verseText);
    current = undefined;
    verseText = "";
  };

  scanXml(
    text,
    (name, attributes, closing, selfClosing) => {
      switch (name) {
        case "work":
          // The first work is the text itself; later ones name its annotations (lemmas, morphology).
          if (!closing && !workSeen && attributes.osiswork !== undefined) {
            workSeen = true;
            if (!overrides.code) bible.code = codeFromOsisWork(attributes.osiswork);
          }
          break;
        case "title":
          if (current) break;
          if (closing) {
            if (skipDepth > 0) skipDepth -= 1;
          } else if (!selfClosing) skipDepth += 1;
          break;
        case "note":
        case "rdg":
          if (closing) skipDepth -= 1;
          else if (!selfClosing) skipDepth += 1;
          break;
        case "w":
          if (closing) wordDepth -= 1;
          else if (!selfClosing) wordDepth += 1;
          break;
        case "verse": {
          if (closing || attributes.eid !== undefined) {
            closeVerse();
            break;
          }
          const id = verseId(attributes.osisid ?? attributes.sid ?? "");
          closeVerse();
          current = id;
          break;
        }
      }
    },
    (piece) => {
      if (current && skipDepth <= 0)
        verseText += wordDepth > 0 ? piece.replace(MORPHEME_SEPARATOR, "") : piece;
    },
    onProgress,
  );
  closeVerse();
  if (!workSeen && bible.code === "") bible.code = DEFAULT_CODE;
  return bible;
}
