// The 66 books in canonical order: identifiers (OSIS short names), display names and the
// abbreviations operators type. The order is the one every list and search result follows.

export type Testament = "OT" | "NT";

export type BibleBook = {
  /** OSIS short name; the key of the book in a version's `books`. */
  id: string;
  /** Position in the table, 1 to 66. */
  order: number;
  fr: string;
  en: string;
  /** Accepted abbreviations, lower case, without accents. */
  aliases: readonly string[];
  testament: Testament;
};

export const BOOK_COUNT = 66;
const OLD_TESTAMENT_BOOK_COUNT = 39;

// id, French name, English name, aliases (comma separated).
const rows: readonly (readonly [string, string, string, string])[] = [
  ["Gen", "Genèse", "Genesis", "gn, gen, ge, gne"],
  ["Exod", "Exode", "Exodus", "ex, exo, exod"],
  ["Lev", "Lévitique", "Leviticus", "lv, lev, le"],
  ["Num", "Nombres", "Numbers", "nb, nom, num, nu, nm"],
  ["Deut", "Deutéronome", "Deuteronomy", "dt, deut, deu"],
  ["Josh", "Josué", "Joshua", "jos, josh, jsh"],
  ["Judg", "Juges", "Judges", "jg, jug, judg, jdg"],
  ["Ruth", "Ruth", "Ruth", "rt, ru, rth"],
  ["1Sam", "1 Samuel", "1 Samuel", "1s, 1sa, 1sam, 1 s, 1 sa, 1 sam"],
  ["2Sam", "2 Samuel", "2 Samuel", "2s, 2sa, 2sam, 2 s, 2 sa, 2 sam"],
  ["1Kgs", "1 Rois", "1 Kings", "1r, 1ro, 1rois, 1 r, 1 ro, 1k, 1kg, 1kgs, 1 kings, 1 ki"],
  ["2Kgs", "2 Rois", "2 Kings", "2r, 2ro, 2rois, 2 r, 2 ro, 2k, 2kg, 2kgs, 2 kings, 2 ki"],
  ["1Chr", "1 Chroniques", "1 Chronicles", "1ch, 1chr, 1 ch, 1 chr, 1 chron"],
  ["2Chr", "2 Chroniques", "2 Chronicles", "2ch, 2chr, 2 ch, 2 chr, 2 chron"],
  ["Ezra", "Esdras", "Ezra", "esd, ezr, esdr"],
  ["Neh", "Néhémie", "Nehemiah", "ne, neh"],
  ["Esth", "Esther", "Esther", "est, esth"],
  ["Job", "Job", "Job", "jb"],
  ["Ps", "Psaumes", "Psalms", "ps, psa, psaume, psalm, pss"],
  ["Prov", "Proverbes", "Proverbs", "pr, pro, prov, pv"],
  ["Eccl", "Ecclésiaste", "Ecclesiastes", "ec, ecc, eccl, qo, qoh, ecclesiaste"],
  [
    "Song",
    "Cantique des cantiques",
    "Song of Songs",
    "ct, cant, cantique, song, sos, sng, song of solomon",
  ],
  ["Isa", "Ésaïe", "Isaiah", "es, esa, esaie, is, isa, isaie"],
  ["Jer", "Jérémie", "Jeremiah", "jr, jer, jere"],
  ["Lam", "Lamentations", "Lamentations", "lm, lam, la"],
  ["Ezek", "Ézéchiel", "Ezekiel", "ez, eze, ezek, ezech, ezk"],
  ["Dan", "Daniel", "Daniel", "dn, dan, da"],
  ["Hos", "Osée", "Hosea", "os, ose, hos, ho"],
  ["Joel", "Joël", "Joel", "jl, joe"],
  ["Amos", "Amos", "Amos", "am, amo"],
  ["Obad", "Abdias", "Obadiah", "ab, abd, ob, obad"],
  ["Jonah", "Jonas", "Jonah", "jon, jnh"],
  ["Mic", "Michée", "Micah", "mi, mic"],
  ["Nah", "Nahum", "Nahum", "na, nah"],
  ["Hab", "Habacuc", "Habakkuk", "ha, hab"],
  ["Zeph", "Sophonie", "Zephaniah", "so, sop, soph, zep, zeph"],
  ["Hag", "Aggée", "Haggai", "ag, agg, hag, hg"],
  ["Zech", "Zacharie", "Zechariah", "za, zac, zach, zec, zech"],
  ["Mal", "Malachie", "Malachi", "ml, mal"],
  ["Matt", "Matthieu", "Matthew", "mt, mat, matt, matth"],
  ["Mark", "Marc", "Mark", "mc, mr, mrc, mk, mar"],
  ["Luke", "Luc", "Luke", "lc, lu, luk, lk"],
  ["John", "Jean", "John", "jn, jea, joh, jhn"],
  ["Acts", "Actes", "Acts", "ac, act, actes"],
  ["Rom", "Romains", "Romans", "rm, ro, rom"],
  ["1Cor", "1 Corinthiens", "1 Corinthians", "1co, 1cor, 1 co, 1 cor"],
  ["2Cor", "2 Corinthiens", "2 Corinthians", "2co, 2cor, 2 co, 2 cor"],
  ["Gal", "Galates", "Galatians", "ga, gal"],
  ["Eph", "Éphésiens", "Ephesians", "ep, eph, ephes"],
  ["Phil", "Philippiens", "Philippians", "ph, phil, php, phi"],
  ["Col", "Colossiens", "Colossians", "col"],
  ["1Thess", "1 Thessaloniciens", "1 Thessalonians", "1th, 1thes, 1thess, 1 th, 1 thes, 1 thess"],
  ["2Thess", "2 Thessaloniciens", "2 Thessalonians", "2th, 2thes, 2thess, 2 th, 2 thes, 2 thess"],
  ["1Tim", "1 Timothée", "1 Timothy", "1tm, 1ti, 1tim, 1 tm, 1 ti, 1 tim"],
  ["2Tim", "2 Timothée", "2 Timothy", "2tm, 2ti, 2tim, 2 tm, 2 ti, 2 tim"],
  ["Titus", "Tite", "Titus", "tt, tit"],
  ["Phlm", "Philémon", "Philemon", "phm, phlm, philem"],
  ["Heb", "Hébreux", "Hebrews", "he, heb, hb"],
  ["Jas", "Jacques", "James", "jc, jac, jas, jm"],
  ["1Pet", "1 Pierre", "1 Peter", "1p, 1pi, 1pe, 1pet, 1 p, 1 pi, 1 pe, 1 pet"],
  ["2Pet", "2 Pierre", "2 Peter", "2p, 2pi, 2pe, 2pet, 2 p, 2 pi, 2 pe, 2 pet"],
  ["1John", "1 Jean", "1 John", "1jn, 1jean, 1jo, 1 jn, 1 jo, 1 john"],
  ["2John", "2 Jean", "2 John", "2jn, 2jean, 2jo, 2 jn, 2 jo, 2 john"],
  ["3John", "3 Jean", "3 John", "3jn, 3jean, 3jo, 3 jn, 3 jo, 3 john"],
  ["Jude", "Jude", "Jude", "jd, jud"],
  ["Rev", "Apocalypse", "Revelation", "ap, apo, apoc, rev, re, rv, revelations"],
];

export const bibleBooks: readonly BibleBook[] = Object.freeze(
  rows.map(([id, fr, en, aliases], index) =>
    Object.freeze({
      id,
      order: index + 1,
      fr,
      en,
      aliases: Object.freeze(aliases.split(", ")),
      testament: index < OLD_TESTAMENT_BOOK_COUNT ? "OT" : "NT",
    }),
  ),
);

const booksById = new Map(bibleBooks.map((book) => [book.id, book]));

export function bookById(id: string): BibleBook | undefined {
  return booksById.get(id);
}

/** The book at a 1-based canonical position, for files that number their books 1 to 66. */
export function bookByOrder(order: number): BibleBook | undefined {
  return Number.isInteger(order) && order >= 1 && order <= BOOK_COUNT
    ? bibleBooks[order - 1]
    : undefined;
}
