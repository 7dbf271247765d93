// The PDF read back as a reader's tools see it: poppler's pdftotext for the text and the position
// of every word.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Item } from "../library/records";
import { itemSections } from "./exportSections";
import { programmePdf } from "./programmePdf";
import { superscriptDigits } from "./pdfText";
import {
  bilingualScripture,
  countdown,
  frenchWords,
  item,
  slide,
  splitSong,
} from "./testing/exportFixtures";

const MARGIN = 56;
const dir = mkdtempSync(join(tmpdir(), "tavelune-pdf-"));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

function hymn(n: number): Item {
  const verses = [1, 2, 3].map((v) =>
    slide("song", "verse", `Couplet ${v}`, {
      text: {
        lines: [
          `Chant ${n}, couplet ${v} : mon cœur bénit l’Éternel`,
          `« Seigneur », entends la voix — de ton peuple à Noël`,
          `Ta grâce ${n}.${v} demeure et ta fidélité`,
          `Nous chantons ta gloire pour l’éternité`,
        ],
      },
    }),
  );
  return item("song", `Cantique ${n} — Noël`, verses);
}

const psalm = item("scripture", "Psaumes 23:1-4 · LSG", [
  slide("scripture", "scripture", "Psaumes 23:1-2", {
    text: {
      lines: [
        "¹ Cantique de David. L’Éternel est mon berger : je ne manquerai de rien. ² Il me fait reposer dans de verts pâturages, Il me dirige près des eaux paisibles.",
      ],
      reference: "Psaumes 23:1-2",
      version: "LSG",
    },
  }),
  slide("scripture", "scripture", "Psaumes 23:3-4", {
    text: {
      lines: [
        "³ Il restaure mon âme, Il me conduit dans les sentiers de la justice, À cause de son nom. ⁴ Quand je marche dans la vallée de l’ombre de la mort, Je ne crains aucun mal, car tu es avec moi.",
      ],
      reference: "Psaumes 23:3-4",
      version: "LSG",
    },
  }),
]);

const programme: Item[] = [
  countdown(300),
  splitSong,
  hymn(1),
  psalm,
  hymn(2),
  bilingualScripture,
  hymn(3),
  hymn(4),
];

const plain = (text: string) =>
  [...text]
    .map((c) => (superscriptDigits.includes(c) ? String(superscriptDigits.indexOf(c)) : c))
    .join("");
// pdftotext glues a raised verse number to the sentence before it ("rien.2"): split them again.
const words = (text: string) =>
  plain(text)
    .replace(/(\p{L}[.,;:!?»])(\d+)/gu, "$1 $2")
    .split(/\s+/)
    .filter(Boolean);

type Word = { page: number; text: string; xMax: number; yMax: number };

let text: string;
let pages: string[];
let bbox: Word[];
let pageSize: { width: number; height: number };

beforeAll(async () => {
  const blob = await programmePdf(programme, "Culte de Noël", new Date(2025, 4, 4, 10));
  const file = join(dir, "programme.pdf");
  writeFileSync(file, Buffer.from(await blob.arrayBuffer()));
  text = execFileSync("pdftotext", ["-enc", "UTF-8", file, "-"], { encoding: "utf8" });
  pages = text.split("\f");
  const html = execFileSync("pdftotext", ["-bbox", "-enc", "UTF-8", file, "-"], {
    encoding: "utf8",
  });
  const sizes = [...html.matchAll(/<page width="([\d.]+)" height="([\d.]+)">/g)];
  pageSize = { width: Number(sizes[0][1]), height: Number(sizes[0][2]) };
  bbox = html
    .split("<page ")
    .slice(1)
    .flatMap((pageHtml, i) =>
      [
        ...pageHtml.matchAll(
          /<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g,
        ),
      ].map((m) => ({ page: i + 1, xMax: Number(m[1]), yMax: Number(m[2]), text: m[3] })),
    );
  if (process.env.TAVELUNE_KEEP_PDF)
    writeFileSync(process.env.TAVELUNE_KEEP_PDF, Buffer.from(await blob.arrayBuffer()));
});

describe("programmePdf of a long programme", () => {
  it("runs to three pages, each with its footer, and dates the first in French", () => {
    expect(bbox.at(-1)?.page).toBe(3);
    expect(pages[0]).toContain("Culte de Noël");
    expect(pages[0]).toContain("dimanche 4 mai 2025");
    [1, 2, 3].forEach((n) => expect(pages[n - 1]).toContain(`TaveluneLive · ${n}/3`));
  });

  it("prints every line of every item, in order, with the French typography intact", () => {
    const printed = words(text);
    let at = 0;
    for (const it of programme) {
      const expected = [it.title, ...itemSections(it).flatMap((s) => [s.label, ...s.lines])];
      for (const line of expected) {
        for (const word of words(line)) {
          const found = printed.findIndex(
            (w, i) => i >= at && w.toLowerCase() === word.toLowerCase(),
          );
          expect(found, `"${word}" of "${line}" after word ${at}`).toBeGreaterThanOrEqual(0);
          at = found + 1;
        }
      }
    }
    for (const word of frenchWords) expect(text).toContain(word);
  });

  it("never leaves an item title alone at the foot of a page", () => {
    const titles = new Set(programme.map((it) => it.title));
    for (const page of pages.slice(0, 2)) {
      const lines = page.split("\n").filter((l) => l.trim() && !l.startsWith("TaveluneLive"));
      expect(titles.has(lines.at(-1) ?? "")).toBe(false);
    }
  });

  it("writes nothing below the bottom margin or past the right one, except the footer", () => {
    const body = bbox.filter((w) => !/^(TaveluneLive|·|\d+\/3)$/.test(w.text));
    const lowest = Math.max(...body.map((w) => w.yMax));
    expect(lowest).toBeLessThanOrEqual(pageSize.height - MARGIN);
    expect(Math.max(...body.map((w) => w.xMax))).toBeLessThanOrEqual(pageSize.width - MARGIN + 1);
    // Pages are filled: pages 1 and 2 reach the last 150 points above the margin (a title keeps its first section).
    for (const page of [1, 2]) {
      const low = Math.max(...body.filter((w) => w.page === page).map((w) => w.yMax));
      expect(low).toBeGreaterThan(pageSize.height - MARGIN - 150);
    }
  });
});

it("cuts a word wider than the page at the right margin instead of running off the paper", async () => {
  const address = "https://eglise.example/" + "dons-et-offrandes/".repeat(12);
  const notes = item("announcement", "Dons", [
    slide("announcement", "announcement", "Texte 1", {
      text: { lines: [`Pour donner : ${address}`] },
    }),
  ]);
  const file = join(dir, "address.pdf");
  writeFileSync(file, Buffer.from(await (await programmePdf([notes], "Dons")).arrayBuffer()));
  const html = execFileSync("pdftotext", ["-bbox", file, "-"], { encoding: "utf8" });
  const right = [...html.matchAll(/xMax="([\d.]+)"/g)].map((m) => Number(m[1]));
  // poppler's word boxes run a point or so past jsPDF's own measure of the same glyphs.
  expect(Math.max(...right)).toBeLessThanOrEqual(595.28 - MARGIN + 2);
  // Raw order, since poppler otherwise joins a line that ends in "-" to the next without it.
  const text = execFileSync("pdftotext", ["-raw", file, "-"], { encoding: "utf8" });
  expect(text.replace(/\s+/g, "")).toContain(address);
});

const sampleLines: Record<string, string> = {
  French:
    "Car Dieu a tant aimé le monde qu’il a donné son Fils unique, « afin que quiconque croit » — Noël, cœur, ÇA, Œuvre",
  Czech: "Hospodin je můj pastýř, přítele neopustí; jeho rámě mě vede, ať se nebojím zlého",
  Lingala:
    "Nkolo azali mobateli na ngai, nakozala na mposa ya eloko tɛ́; akotambwisa ngai na nzela ya bosɔ́ngi, mpo na nkómbó na yɛ̌",
  Hungarian:
    "Mert úgy szerette Isten a világot, hogy egyszülött Fiát adta, hogy aki hisz őbenne, el ne vesszen, hanem örök élete legyen",
  Polish:
    "Albowiem tak Bóg umiłował świat, że Syna swego jednorodzonego dał, aby każdy, kto weń wierzy, nie zginął",
  Romanian:
    "Fiindcă atât de mult a iubit Dumnezeu lumea, că a dat pe singurul Lui Fiu, pentru ca oricine crede în El să nu piară",
  Vietnamese:
    "Vì Đức Chúa Trời yêu thương thế gian, đến nỗi đã ban Con một của Ngài, hầu cho hễ ai tin Con ấy không bị hư mất",
  Greek: "Οὕτως γὰρ ἠγάπησεν ὁ θεὸς τὸν κόσμον, ὥστε τὸν υἱὸν τὸν μονογενῆ ἔδωκεν",
  Russian:
    "Ибо так возлюбил Бог мир, что отдал Сына Своего Единородного, дабы всякий верующий в Него не погиб",
  Hebrew:
    "וַתֹּאמֶר רוּת אַל־תִּפְגְּעִי־בִי לְעָזְבֵךְ לָשׁוּב מֵאַחֲרָיִךְ כִּי אֶל־אֲשֶׁר תֵּלְכִי אֵלֵךְ וּבַאֲשֶׁר תָּלִינִי אָלִין עַמֵּךְ עַמִּי וֵאלֹהַיִךְ אֱלֹהָי",
};

async function pdfOf(items: Item[], name: string, ...args: string[]): Promise<string> {
  const file = join(dir, `${name}.pdf`);
  writeFileSync(file, Buffer.from(await (await programmePdf(items, name)).arrayBuffer()));
  return execFileSync("pdftotext", [...args, "-enc", "UTF-8", file, "-"], { encoding: "utf8" });
}

// Readers mark a right-to-left line with embedding controls; the text between them is in
// reading order.
const readingText = (extracted: string) =>
  extracted
    .replace(/[\u202a-\u202e]/g, "")
    .replace(/\s+/g, " ")
    .normalize("NFC");

describe("programmePdf in the languages of the Bibles and songs we carry", () => {
  const asSong = (language: string) =>
    item("song", language, [
      slide("song", "verse", "Couplet 1", { text: { lines: [sampleLines[language]] } }),
    ]);
  const asScripture = (language: string) =>
    item("scripture", `${language} 1:1`, [
      slide("scripture", "scripture", `${language} 1:1`, {
        text: { lines: [sampleLines[language]], reference: `${language} 1:1`, version: "X" },
      }),
    ]);
  let plainText: string;
  let bboxHtml: string;
  beforeAll(async () => {
    const languages = Object.keys(sampleLines);
    const items = [...languages.map(asSong), ...languages.map(asScripture)];
    plainText = await pdfOf(items, "langues");
    bboxHtml = await pdfOf(items.slice(0, languages.length), "langues-mots", "-bbox");
  });

  it.each(Object.keys(sampleLines))(
    "prints %s exactly, in every face, with no note",
    (language) => {
      const printed = readingText(plainText);
      const line = sampleLines[language].normalize("NFC");
      // Once as song lyrics (regular face) and once as scripture (italic), under a bold title.
      expect(printed.split(line)).toHaveLength(3);
      expect(printed).not.toContain("[…]");
      expect(printed).not.toMatch(/Caractères non imprimables|omis/);
    },
  );

  it("lays a Hebrew line out right to left, against the right margin", () => {
    const words = [
      ...bboxHtml.matchAll(/xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)"[^>]*>([^<]*)</g),
    ];
    const hebrew = words.filter((m) => /\p{Script=Hebrew}/u.test(m[4]));
    const firstLine = hebrew.filter((m) => m[2] === hebrew[0][2]);
    const rightmost = firstLine.reduce((a, b) => (Number(b[3]) > Number(a[3]) ? b : a));
    // Word boxes hold their glyphs in drawing order: the first word's letters, reversed.
    const letters = (word: string) => word.replace(/\p{M}/gu, "");
    expect([...letters(rightmost[4])].reverse().join("")).toBe(letters("וַתֹּאמֶר"));
    expect(Number(rightmost[3])).toBeGreaterThan(595.28 - MARGIN - 3);
    expect(Math.min(...firstLine.map((m) => Number(m[1])))).toBeGreaterThan(MARGIN);
  });
});

describe("programmePdf with text its font cannot print", () => {
  it("marks Arabic and emoji, leaves out cantillation, and names each in a note", async () => {
    const notes = item("announcement", "Accueil", [
      slide("announcement", "announcement", "Bienvenue", {
        text: { lines: ["Bienvenue 🙏 à tous", "مرحبا بكم"] },
      }),
    ]);
    const wlc = item("scripture", "Ruth 1:1 · WLC", [
      slide("scripture", "scripture", "Ruth 1:1", {
        text: { lines: ["וַיְהִ֗י בִּימֵי֙ שְׁפֹ֣ט הַשֹּׁפְטִ֔ים"], reference: "Ruth 1:1", version: "WLC" },
      }),
    ]);
    const plain = item("song", "Psaume", [
      slide("song", "verse", "Couplet 1", { text: { lines: ["přítele rámě ɛ ɔ"] } }),
    ]);
    const out = readingText(await pdfOf([notes, wlc, plain], "notes"));
    expect(out).toContain(
      "Bienvenue […] à tous […] Caractères non imprimables avec la police de ce PDF (emoji, arabe) : remplacés par […]. Le Markdown et le diaporama HTML les gardent.",
    );
    expect(out).toContain(
      "וַיְהִי בִּימֵי שְׁפֹט הַשֹּׁפְטִים Signes que la police de ce PDF n’a pas, omis : accents de cantillation hébreux.",
    );
    expect(out).toMatch(/přítele rámě ɛ ɔ TaveluneLive/);
  });
});

it("prints an announcement's title once, as the heading of its text", async () => {
  const notes = item("announcement", "Annonces", [
    slide("announcement", "announcement", "Repas fraternel", {
      title: "Repas fraternel",
      text: { lines: ["Dimanche après le culte, salle Saint-Paul"] },
    }),
  ]);
  const out = readingText(await pdfOf([notes], "annonce"));
  expect(out).toContain("Annonces REPAS FRATERNEL Dimanche après le culte, salle Saint-Paul");
  expect(out.match(/repas fraternel/gi)).toHaveLength(1);
});
