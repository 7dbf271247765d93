// The importers on real files as churches find them (see the README beside the files for what
// is odd in each). The files live outside the repository, in shared/data/bibles/ in a folder
// above it (beside the main checkout, or above a worktree).

import { existsSync, readFileSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { bibleBooks } from "../bibleBooks";
import { countVerses, type BibleVersion } from "../bibleVersion";
import { demoBibles } from "../demoBibles";
import { foldForSearch, queryWords } from "../foldText";
import { searchVerses } from "../searchVerses";
import { importBibleFile, importBibleFiles, type BibleImportResult } from "./importBibleFile";
import { readUsfm, usfmBookCodes } from "./readUsfm";

function sharedBiblesFolder(): string {
  let dir = dirname(fileURLToPath(import.meta.url));
  for (;;) {
    const candidate = join(dir, "shared/data/bibles/");
    const up = dirname(dir);
    if (existsSync(candidate) || up === dir) return candidate;
    dir = up;
  }
}

const FOLDER = sharedBiblesFolder();
const present = existsSync(FOLDER);
const PROTESTANT_CANON_VERSES = 31102;
// Markup, entities, USFM markers or lemma attributes left in a verse.
const RESIDUE = /[<>\\|]|&(?:[a-z]+|#x?[0-9a-f]+);|strong=|lemma=/i;

const cache = new Map<string, { bible: BibleVersion; format: string }>();
function imported(path: string): { bible: BibleVersion; format: string } {
  let read = cache.get(path);
  if (!read) {
    const result = importBibleFile(path.split("/").pop()!, readFileSync(FOLDER + path, "utf8"));
    if ("error" in result) throw result.error;
    read = result;
    cache.set(path, read);
  }
  return read;
}

const usfmFolder = `${FOLDER}usfm/eng-web/`;
const usfmNames = present ? readdirSync(usfmFolder).filter((n) => n.endsWith(".usfm")) : [];
const usfmFile = (name: string) => ({ name, text: readFileSync(usfmFolder + name, "utf8") });
let webImport: BibleImportResult | undefined;
/** The whole folder chosen at once, as an operator installs it. */
const webResult = (): BibleImportResult =>
  (webImport ??= importBibleFiles(usfmNames.sort().map(usfmFile)));
function web(): BibleVersion {
  const result = webResult();
  if ("error" in result) throw result.error;
  return result.bible;
}

const verseAt = (bible: BibleVersion, id: string, c: number, v: number): string | undefined =>
  bible.books[id]?.[c - 1]?.[v - 1];

function allVerses(bible: BibleVersion): { key: string; text: string }[] {
  return Object.entries(bible.books).flatMap(([id, chapters]) =>
    chapters.flatMap((verses, c) =>
      verses.flatMap((text, v) => (text ? [{ key: `${id} ${c + 1}:${v + 1}`, text }] : [])),
    ),
  );
}

const FILES = [
  ["zefania/fra-lsg1910.zefania.xml", "zefania", 31102, 66, "FREN"],
  ["zefania/eng-kjv.zefania.xml", "zefania", 31102, 66, "KJV"],
  // 31,169 verse elements; 36 repeat a number already used in their chapter and are joined to it.
  ["zefania/fra-ostervald1877.zefania.xml", "zefania", 31133, 66, "BO1877"],
  ["json/epo-esperanto1926.thiagobodruk.json", "json", 31102, 66, "EPOESPER"],
  // 11,722 milestones; 19 verses are empty in this translation (Matt 17:21, Acts 8:37…). The work
  // is named by a path, "oeb/usfm/00-Front Page.usfm": its abbreviation segment gives the code.
  ["osis/eng-us-oeb.osis.xml", "osis", 11703, 42, "OEB"],
  ["osis/hbo-wlc-ruth.osis.xml", "osis", 85, 1, "OSHB"],
  ["plain-xml/spa-rv1858-nt.beblia.xml", "xml", 7957, 27, "SRVN1858"],
] as const;

const SPOT_CHECKS: readonly (readonly [string, string, number, number, string])[] = [
  [
    "zefania/fra-lsg1910.zefania.xml",
    "Gen",
    1,
    1,
    "Au commencement, Dieu créa les cieux et la terre.",
  ],
  [
    "zefania/fra-lsg1910.zefania.xml",
    "Ps",
    23,
    1,
    "Cantique de David. L'Éternel est mon berger: je ne manquerai de rien.",
  ],
  [
    "zefania/fra-lsg1910.zefania.xml",
    "Rev",
    22,
    21,
    "Que la grâce du Seigneur Jésus soit avec tous!",
  ],
  ["zefania/eng-kjv.zefania.xml", "Ps", 23, 1, "The LORD is my shepherd; I shall not want."],
  [
    "zefania/eng-kjv.zefania.xml",
    "Ps",
    3,
    1,
    "LORD, how are they increased that trouble me! many are they that rise up against me.",
  ],
  [
    "zefania/eng-kjv.zefania.xml",
    "Rev",
    22,
    21,
    "The grace of our Lord Jesus Christ be with you all. Amen.",
  ],
  [
    "zefania/fra-ostervald1877.zefania.xml",
    "1Sam",
    1,
    1,
    "Il y avait un homme de Ramathajim-Tsopbim, de la montagne d’Ephraïm, qui s’appelait Elkana, fils de Jéroham, fils d’Elihu, fils de Tohu, fils de Tsuph, Ephratien,",
  ],
  [
    "zefania/fra-ostervald1877.zefania.xml",
    "2Sam",
    1,
    1,
    "Après que Saül fut mort, David étant revenu de la défaite des Hamalékites, demeura à Tsiklag deux jours;",
  ],
  [
    "zefania/fra-ostervald1877.zefania.xml",
    "Mal",
    1,
    1,
    "Reproches faits de la part de l’Eternel à Israël, par Malachie.",
  ],
  [
    "zefania/fra-ostervald1877.zefania.xml",
    "Matt",
    1,
    1,
    "La généalogie de Jésus-Christ, fils de David, fils d’Abraham.",
  ],
  [
    "zefania/fra-ostervald1877.zefania.xml",
    "Gen",
    22,
    23,
    "Et Béthuë a engendré Rébecca. Milca enfanta ces huit à Nacor, frère d’Abraham.",
  ],
  [
    "zefania/fra-ostervald1877.zefania.xml",
    "Ps",
    23,
    1,
    "Psaume de David. L’Eternel est mon berger, je n’aurai point de disette.",
  ],
  [
    "json/epo-esperanto1926.thiagobodruk.json",
    "Gen",
    1,
    1,
    "En la komenco Dio kreis la cxielon kaj la teron.",
  ],
  ["json/epo-esperanto1926.thiagobodruk.json", "Song", 1, 1, "Alta kanto de Salomono."],
  [
    "json/epo-esperanto1926.thiagobodruk.json",
    "Jonah",
    1,
    1,
    "Aperis vorto de la Eternulo al Jona, filo de Amitaj, dirante:",
  ],
  ["osis/eng-us-oeb.osis.xml", "Ps", 23, 1, "The Lord is my shepherd: I am never in need."],
  [
    "osis/eng-us-oeb.osis.xml",
    "Ruth",
    1,
    20,
    "“Do not call me Naomi,” she said to them, “call me Mara, for the Almighty has given me a bitter lot.",
  ],
  [
    "osis/eng-us-oeb.osis.xml",
    "John",
    3,
    16,
    "For God so loved the world, that he gave his only Son, so that everyone who believes in him may not be lost, but have eternal life.",
  ],
  [
    "osis/eng-us-oeb.osis.xml",
    "Rev",
    22,
    21,
    "May the blessing of the Lord Jesus Christ, be with his people.",
  ],
  [
    "plain-xml/spa-rv1858-nt.beblia.xml",
    "John",
    3,
    16,
    "Porque de tal manera amó Dios al mundo, que ha dado á su Hijo Unigénito, para que todo aquel que en él cree, no se pierda, mas tenga vida eterna.",
  ],
  [
    "plain-xml/spa-rv1858-nt.beblia.xml",
    "Rev",
    22,
    21,
    "La gracia de nuestro Señor Jesu-Cristo [sea] con todos vosotros. Amen.",
  ],
];

describe.skipIf(!present)(
  present ? "real Bible files" : `real Bible files: skipped, ${FOLDER} is absent`,
  () => {
    it.each(FILES)(
      "%s imports as %s with %i verses in %i books, code %s",
      (path, format, verses, books, code) => {
        const read = imported(path);
        expect(read.format).toBe(format);
        expect(countVerses(read.bible)).toBe(verses);
        expect(Object.keys(read.bible.books)).toHaveLength(books);
        expect(read.bible.code).toBe(code);
      },
    );

    it.each(SPOT_CHECKS)("%s: %s %i:%i", (path, id, c, v, text) => {
      expect(verseAt(imported(path).bible, id, c, v)).toBe(text);
    });

    it.each(FILES.map(([path]) => path))("%s leaves no markup in any verse", (path) => {
      const dirty = allVerses(imported(path).bible).filter(({ text }) => RESIDUE.test(text));
      expect(dirty.slice(0, 5)).toEqual([]);
    });

    it("reads the Zefania LSG and KJV as the demonstration verses were taken from them", () => {
      for (const [demo, path] of [
        [demoBibles[0], "zefania/fra-lsg1910.zefania.xml"],
        [demoBibles[1], "zefania/eng-kjv.zefania.xml"],
      ] as const) {
        const full = imported(path).bible;
        for (const { key, text } of allVerses(demo)) {
          const [id, cv] = key.split(" ");
          const [c, v] = cv.split(":").map(Number);
          // The demonstration prints "cœur" where this file spells "coeur".
          expect(verseAt(full, id, c, v)?.replace(/coeur/g, "cœur"), key).toBe(text);
        }
      }
    });

    it("keeps the Ostervald books apart despite their duplicated numbers", () => {
      const { books } = imported("zefania/fra-ostervald1877.zefania.xml").bible;
      const chapters = (id: string): number => books[id].length;
      expect([chapters("1Sam"), chapters("2Sam"), chapters("Mal"), chapters("Matt")]).toEqual([
        31, 24, 4, 28,
      ]);
      expect(Object.keys(books)).toEqual(bibleBooks.map((b) => b.id));
    });

    it("reads the Esperanto book list by position, not by its abbreviations", () => {
      const { books } = imported("json/epo-esperanto1926.thiagobodruk.json").bible;
      expect(books.Judg[0][0]).toMatch(/^Post la morto de Josuo/);
      expect(books.Jude[0][0]).toMatch(/^Judas, servisto de Jesuo Kristo/);
      expect(books.Zeph[0][0]).toMatch(/^Vorto de la Eternulo, kiu aperis al Cefanja/);
      expect(books.John[0][0]).toMatch(/^En la komenco estis la Vorto/);
    });

    it("leaves the Hebrew ketiv in the text and the qere reading out", () => {
      const { books } = imported("osis/hbo-wlc-ruth.osis.xml").bible;
      // Ruth 1:1 is its words without the morpheme slashes, then the sof pasuq.
      const source = readFileSync(`${FOLDER}osis/hbo-wlc-ruth.osis.xml`, "utf8");
      const verse = /<verse osisID="Ruth.1.1">([\s\S]*?)<\/verse>/.exec(source)![1];
      const words = [...verse.matchAll(/<w [^>]*>([^<]*)<\/w>/g)].map((m) =>
        m[1].replace(/\//g, ""),
      );
      expect(books.Ruth[0][0]).toBe(`${words.join(" ")}׃`);
      expect(books.Ruth).toHaveLength(4);
      expect(books.Ruth[2][2]).toContain("שמלתך");
      expect(books.Ruth[2][2]).not.toContain("שִׂמְלֹתַ֛יִךְ");
      expect(allVerses({ books } as BibleVersion).some(({ text }) => text.includes("/"))).toBe(
        false,
      );
    });

    describe("the World English Bible in USFM", () => {
      it("reads the 66 books and nothing else into one version", () => {
        const bible = web();
        expect(Object.keys(bible.books)).toEqual(bibleBooks.map((b) => b.id));
        // Luke 17:36, Acts 8:37, 15:34 and 24:7 are not in this translation.
        expect(countVerses(bible)).toBe(PROTESTANT_CANON_VERSES - 4);
        expect(
          allVerses(bible)
            .filter(({ text }) => RESIDUE.test(text))
            .slice(0, 5),
        ).toEqual([]);
      });

      it.each([
        ["Gen", 1, 1, "In the beginning, God created the heavens and the earth."],
        ["Ps", 23, 1, "Yahweh is my shepherd: I shall lack nothing."],
        [
          "Ps",
          3,
          1,
          "Yahweh, how my adversaries have increased! Many are those who rise up against me.",
        ],
        [
          "John",
          3,
          16,
          "For God so loved the world, that he gave his one and only Son, that whoever believes in him should not perish, but have eternal life.",
        ],
        ["Rev", 22, 21, "The grace of the Lord Jesus Christ be with all the saints. Amen."],
      ] as const)("%s %i:%i", (id, c, v, text) => expect(verseAt(web(), id, c, v)).toBe(text));

      it("takes the whole folder as one choice, skipping the 20 files of other books", () => {
        const result = webResult();
        expect("bible" in result && [result.format, result.bible.code, result.warnings]).toEqual([
          "usfm",
          "WEB",
          ["20 fichiers ignorés : livres non pris en charge"],
        ]);
      });

      it("imports one file as one book, and names the book it cannot take", () => {
        const john = importBibleFile("73-JHNeng-web.usfm", usfmFile("73-JHNeng-web.usfm").text);
        expect(
          "bible" in john && [john.format, john.bible.code, Object.keys(john.bible.books)],
        ).toEqual(["usfm", "WEB", ["John"]]);
        for (const [name, code] of [
          ["00-FRTeng-web.usfm", "FRT"],
          ["106-GLOeng-web.usfm", "GLO"],
          ["41-TOBeng-web.usfm", "TOB"],
        ]) {
          const result = importBibleFile(name, usfmFile(name).text);
          expect("error" in result && result.error.message, name).toBe(
            `Livre non pris en charge (${code}) : seuls les 66 livres sont importés.`,
          );
        }
        expect(usfmNames).toHaveLength(86);
        expect(
          usfmBookCodes.every((code) => usfmNames.some((n) => n.includes(`-${code}eng`))),
        ).toBe(true);
      });

      it("keeps every psalm when one footnote closer is missing, and says so", () => {
        const { text } = usfmFile("20-PSAeng-web.usfm");
        const whole = importBibleFile("20-PSAeng-web.usfm", text);
        // The closer of the footnote on Ps 118:22: read literally, that footnote ran on to the
        // next closer, 348 verses further.
        const cut = text.indexOf("\\f*", text.indexOf("head of the corner"));
        const broken = importBibleFile("psalms.usfm", text.slice(0, cut) + text.slice(cut + 3));
        const outcome = (r: BibleImportResult) =>
          "bible" in r ? [countVerses(r.bible), r.warnings] : r.error.message;
        expect(outcome(whole)).toEqual([2461, []]);
        expect(outcome(broken)).toEqual([
          2461,
          ["1 note sans marque de fin, arrêtée au verset suivant"],
        ]);
        // Whichever closer is lost, at most the rest of its own verse goes with it: Ps 34:1
        // opens with its footnote, so that verse has no text left.
        const lost: string[] = [];
        for (let at = text.indexOf("\\f*"); at >= 0; at = text.indexOf("\\f*", at + 1)) {
          const count = countVerses(readUsfm([text.slice(0, at) + text.slice(at + 3)]).bible);
          if (count < 2460) lost.push(`closer at ${at}: ${2461 - count} verses lost`);
        }
        expect(lost).toEqual([]);
      }, 60_000); // 58 reads of the book: slow on a loaded machine, never a timing check
    });

    it.each([
      ["zefania/fra-lsg1910.zefania.xml", "paix coeur"],
      ["zefania/fra-lsg1910.zefania.xml", "Éternel berger"],
      ["zefania/fra-ostervald1877.zefania.xml", "l'amour cœur"],
      ["zefania/fra-ostervald1877.zefania.xml", "dieu"],
      ["osis/hbo-wlc-ruth.osis.xml", "יהוה"],
      ["osis/eng-us-oeb.osis.xml", "lord shepherd"],
    ])("searching %s for %j gives what folding every verse gives", (path, query) => {
      const bible = imported(path).bible;
      const words = queryWords(query);
      const expected = bibleBooks
        .flatMap((book) =>
          allVerses({ books: { [book.id]: bible.books[book.id] ?? [] } } as BibleVersion),
        )
        .filter(({ text }) => words.every((word) => foldForSearch(text).includes(word)))
        .slice(0, 200)
        .map(({ key }) => key);
      const found = searchVerses(bible, query).map((v) => `${v.bookId} ${v.chapter}:${v.verse}`);
      expect(found.length).toBeGreaterThan(0);
      expect(found).toEqual(expected);
    });
  },
);
