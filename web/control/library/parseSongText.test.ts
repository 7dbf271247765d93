import { describe, expect, it } from "vitest";
import { demoSongText } from "./demoSong";
import {
  comparisonKey,
  parseSongText,
  splitLinesEvenly,
  type SongParseOptions,
} from "./parseSongText";

/** A slide written as "<section> | <label> | line / line". */
function show(slides: { section: string; label: string; lines: string[] }[]): string[] {
  return slides.map((s) => `${s.section} | ${s.label} | ${s.lines.join(" / ")}`);
}

type Row = {
  note: string;
  input: string;
  options?: SongParseOptions;
  title?: string;
  mode?: "song" | "prose";
  slides: string[];
};

const rows: Row[] = [
  { note: "empty text", input: "  \n\n \t ", slides: [] },
  {
    note: "one block: no title, an implicit verse",
    input: "Ligne une\nLigne deux",
    slides: ["verse | Couplet 1 | Ligne une / Ligne deux"],
  },
  {
    note: "title prefix 'Titre :' is removed",
    input: "Titre : Mon chant\n\nLa la la\nLi li li",
    title: "Mon chant",
    slides: ["verse | Couplet 1 | La la la / Li li li"],
  },
  {
    note: "title prefix 'title:' in any case",
    input: "TITLE:Hymn\n\nLine",
    title: "Hymn",
    slides: ["verse | Couplet 1 | Line"],
  },
  {
    note: "a heading alone in the first block is not a title, and a bare heading",
    input: "Refrain\n\nGloire à Dieu",
    slides: ["verse | Couplet 1 | Gloire à Dieu"],
  },
  {
    note: "a first block of two lines is not a title",
    input: "Un\nDeux\n\nTrois",
    slides: ["verse | Couplet 1 | Un / Deux", "verse | Couplet 2 | Trois"],
  },
  {
    note: "a first line over 60 characters is not a title",
    input: `${"x".repeat(61)}\n\nTrois`,
    slides: [`verse | Couplet 1 | ${"x".repeat(61)}`, "verse | Couplet 2 | Trois"],
  },
  {
    note: "bare 'Refrain' repeats the chorus sung before",
    input: "Refrain\nA\nB\n\nCouplet 1\nC\nD\n\nRefrain",
    slides: ["chorus | Refrain | A / B", "verse | Couplet 1 | C / D", "chorus | Refrain | A / B"],
  },
  {
    note: "bare 'Refrain 2' with no numbered chorus takes the unnumbered one",
    input: "Refrain\nA\nB\n\nRefrain 2",
    slides: ["chorus | Refrain | A / B", "chorus | Refrain 2 | A / B"],
  },
  {
    note: "bare unnumbered heading takes the first numbered entry of its section",
    input: "Refrain 1\nA\n\nRefrain 2\nB\n\nRefrain",
    slides: ["chorus | Refrain 1 | A", "chorus | Refrain 2 | B", "chorus | Refrain | A"],
  },
  {
    note: "bare heading of a section never seen makes no slide",
    input: "Couplet 1\nA\n\nPont\n\nRefrain",
    slides: ["verse | Couplet 1 | A"],
  },
  {
    note: "a heading inside a block splits it; the rest opens the group",
    input: "Couplet 1: Premier vers\nDeuxième vers\nRefrain: Alléluia\nAmen",
    slides: [
      "verse | Couplet 1 | Premier vers / Deuxième vers",
      "chorus | Refrain | Alléluia / Amen",
    ],
  },
  {
    note: "lines before the first heading of a block are an implicit verse",
    input: "Intro libre\nRefrain\nAmen",
    slides: ["verse | Couplet 1 | Intro libre", "chorus | Refrain | Amen"],
  },
  {
    note: "chorus by repetition, ignoring case, accents and punctuation",
    input: "Un\ndeux\n\nGloire à Dieu,\nAlléluia !\n\nTrois\nquatre\n\ngloire a dieu\nalleluia",
    slides: [
      "verse | Couplet 1 | Un / deux",
      "chorus | Refrain | Gloire à Dieu, / Alléluia !",
      "verse | Couplet 2 | Trois / quatre",
      "chorus | Refrain | gloire a dieu / alleluia",
    ],
  },
  {
    note: "no chorus by repetition once any heading is written",
    input: "Couplet 1\nA\n\nB\n\nB",
    slides: ["verse | Couplet 1 | A", "verse | Couplet 2 | B", "verse | Couplet 2 | B"],
  },
  {
    note: "'Couplet' without number after 'Couplet 3' is verse 4",
    input: "Couplet 3\nA\n\nCouplet\nB",
    slides: ["verse | Couplet 3 | A", "verse | Couplet 4 | B"],
  },
  {
    note: "a verse repeating an earlier verse's lines reuses its label",
    input: "Couplet 1\nA\nB\n\nCouplet 2\nC\n\nCouplet\nA\nB",
    slides: ["verse | Couplet 1 | A / B", "verse | Couplet 2 | C", "verse | Couplet 1 | A / B"],
  },
  {
    note: "reuse compares the first lines only and drops the part suffix",
    input: "A\nB\nC\nD\nE\n\nX\n\nA\nB\nC",
    slides: [
      "verse | Couplet 1 (1/2) | A / B / C",
      "verse | Couplet 1 (2/2) | D / E",
      "verse | Couplet 2 | X",
      "verse | Couplet 1 | A / B / C",
    ],
  },
  {
    note: "'C1' is verse 1 and '[C]' the chorus",
    input: "C1\nA\n\n[C]\nB",
    slides: ["verse | Couplet 1 | A", "chorus | Refrain | B"],
  },
  {
    note: "'R' and 'R.' are lyrics, 'R:' and '[R]' headings",
    input: "R\nR.\nR:\nA\n[R]\nB",
    slides: ["verse | Couplet 1 | R / R.", "chorus | Refrain | A", "chorus | Refrain | B"],
  },
  {
    note: "numbers are appended to other sections",
    input: "Pont 1\nA\n\nTag 2\nB\n\nIntro\nC\n\nFin\nD\n\nPre\nE",
    slides: [
      "bridge | Pont 1 | A",
      "tag | Tag 2 | B",
      "intro | Intro | C",
      "outro | Final | D",
      "prechorus | Pré-refrain | E",
    ],
  },
  {
    note: "list numbers are removed, a bare '1.' stays",
    input: "1. Premier\n2) Deuxième\n3.Collé\n1.",
    slides: ["verse | Couplet 1 | Premier / Deuxième / 3.Collé / 1."],
  },
  {
    note: "long section split evenly: 5 lines → 3 + 2",
    input: "Refrain\n1\n2\n3\n4\n5",
    slides: ["chorus | Refrain (1/2) | 1 / 2 / 3", "chorus | Refrain (2/2) | 4 / 5"],
  },
  {
    note: "maxLines option",
    input: "a\nb\nc",
    options: { maxLines: 2 },
    slides: ["verse | Couplet 1 (1/2) | a / b", "verse | Couplet 1 (2/2) | c"],
  },
  {
    note: "blank lines made of spaces and tabs separate blocks; runs of them count once",
    input: "a\na\n \t \n\n\t\nb",
    slides: ["verse | Couplet 1 | a / a", "verse | Couplet 2 | b"],
  },
  {
    note: "CR LF and lone CR line ends",
    input: "Titre\r\n\r\nRefrain\rA\r\nB",
    title: "Titre",
    slides: ["chorus | Refrain | A / B"],
  },
  {
    note: "forced prose mode even with headings",
    input: "Refrain\nUne phrase. Une autre.",
    options: { mode: "prose" },
    mode: "prose",
    slides: ["announcement | Texte 1 | Refrain Une phrase. Une autre."],
  },
  {
    note: "forced song mode on long lines",
    input: "x ".repeat(60),
    options: { mode: "song" },
    slides: [`verse | Couplet 1 | ${"x ".repeat(60).trim()}`],
  },
];

describe("parseSongText", () => {
  it.each(rows)("$note", ({ input, options, title, mode = "song", slides }) => {
    const result = parseSongText(input, options);
    expect(result.title).toBe(title);
    expect(result.mode).toBe(mode);
    expect(show(result.slides)).toEqual(slides);
  });

  it("builds the demonstration song's 8 slides", () => {
    const result = parseSongText(demoSongText);
    expect(result.title).toBe("Tu es la lumière");
    expect(result.slides.map((s) => s.label)).toEqual([
      "Couplet 1",
      "Pré-refrain",
      "Refrain",
      "Couplet 2",
      "Pré-refrain",
      "Refrain",
      "Pont",
      "Refrain",
    ]);
    expect(result.slides.map((s) => s.lines.length)).toEqual([4, 2, 4, 4, 2, 4, 4, 4]);
    expect(result.slides[5].lines).toEqual(result.slides[2].lines);
    expect(result.slides[7].lines).toEqual(result.slides[2].lines);
  });

  it.each([2, 3])("splits the demonstration song's 4-line sections in two at %i lines", (max) => {
    const labels = parseSongText(demoSongText, { maxLines: max }).slides.map((s) => s.label);
    expect(labels).toEqual([
      "Couplet 1 (1/2)",
      "Couplet 1 (2/2)",
      "Pré-refrain",
      "Refrain (1/2)",
      "Refrain (2/2)",
      "Couplet 2 (1/2)",
      "Couplet 2 (2/2)",
      "Pré-refrain",
      "Refrain (1/2)",
      "Refrain (2/2)",
      "Pont (1/2)",
      "Pont (2/2)",
      "Refrain (1/2)",
      "Refrain (2/2)",
    ]);
  });
});

describe("prose detection", () => {
  const long = (n: number) =>
    `Phrase numéro ${n} qui est assez longue pour dépasser la limite de quatre-vingt-dix caractères.`;

  it("is prose when more than half the lines are long and no line is a heading", () => {
    const result = parseSongText(`${long(1)}\n${long(2)}\ncourte`);
    expect(result.mode).toBe("prose");
  });

  it.each([
    { text: `${long(1)}\ncourte`, note: "exactly half long" },
    { text: `${long(1)}\n${long(2)}\nRefrain`, note: "a heading" },
  ])("is a song with $note", ({ text }) => {
    expect(parseSongText(text).mode).toBe("song");
  });

  it("packs sentences up to 180 characters, wraps at 48, numbers across blocks", () => {
    const text = [
      "Dieu nous accueille tels que nous sommes, avec nos joies et nos fardeaux. Il nous appelle tous",
      "à la confiance. Ce matin nous méditons sur la parabole du semeur et sur la terre qui reçoit.",
      "",
      "Après le culte, un repas fraternel est servi dans la grande salle ; chacun est le bienvenu !",
    ].join("\n");
    const result = parseSongText(text);
    expect(result.mode).toBe("prose");
    expect(show(result.slides)).toEqual([
      // 74 + 1 + 36 characters fit; the third sentence (77) would pass 180.
      "announcement | Texte 1 | Dieu nous accueille tels que nous sommes, avec / nos joies et nos fardeaux. Il nous appelle tous / à la confiance.",
      "announcement | Texte 2 | Ce matin nous méditons sur la parabole du semeur / et sur la terre qui reçoit.",
      "announcement | Texte 3 | Après le culte, un repas fraternel est servi / dans la grande salle ; chacun est le bienvenu !",
    ]);
    for (const slide of result.slides) {
      expect(slide.lines.join(" ").length).toBeLessThanOrEqual(180);
      for (const line of slide.lines) expect(line.length).toBeLessThanOrEqual(48);
    }
  });
});

describe("splitLinesEvenly", () => {
  const count = (n: number, most: number) =>
    splitLinesEvenly(
      Array.from({ length: n }, (_, i) => String(i)),
      most,
    ).map((c) => c.length);

  it.each([
    { n: 0, most: 4, sizes: [0] },
    { n: 4, most: 4, sizes: [4] },
    { n: 5, most: 4, sizes: [3, 2] },
    { n: 8, most: 4, sizes: [4, 4] },
    { n: 9, most: 4, sizes: [3, 3, 3] },
    { n: 10, most: 4, sizes: [4, 4, 2] },
    { n: 7, most: 2, sizes: [2, 2, 2, 1] },
    { n: 3, most: 1, sizes: [1, 1, 1] },
  ])("$n lines at most $most → $sizes", ({ n, most, sizes }) => {
    expect(count(n, most)).toEqual(sizes);
  });
});

describe("comparisonKey", () => {
  // The definition, written the slow and obvious way.
  const reference = (lines: string[]) =>
    lines
      .join(" ")
      .normalize("NFD")
      .replace(/\p{M}/gu, "")
      .toLowerCase()
      .trim()
      .replace(/[^\p{L}\p{N}]+/gu, " ")
      .trim();

  it.each([
    [["Gloire à Dieu,", "Alléluia !"]],
    [["GLOIRE A DIEU", "alleluia"]],
    [["Ô mon cœur, chante", "« Noël » — Ÿ Ç Æ ß"]],
    [["...", "", "  ", "!!", "Amen"]],
    [["Amen.", "...", "—"]],
    [["Άγιος ο Θεός, ΟΔΟΣ", "Τριάδα"]],
    [["Tiếng hát ca ngợi", "Đức Chúa Trời"]],
    [["שָׁלוֹם", "עֲלֵיכֶם"]],
    [["İstanbul", "ǅemal"]],
    [["नमस्ते", "١٢٣ ４５６"]],
    [["Joie 🎵 paix", "🙏"]],
    [["tab\there", "a-b_c'd"]],
  ])("matches the plain definition for %j", (lines) => {
    expect(comparisonKey(lines)).toBe(reference(lines));
  });
});
