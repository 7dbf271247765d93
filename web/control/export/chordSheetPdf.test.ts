// Chord sheets read back with poppler's pdftotext: each chord's left edge over the letter it is
// played on, the transpose applied, sections whole on a page and the songbook's index in front.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import type { Item } from "../library/records";
import { chordPositions, chordSheet } from "./chordSheetLayout";
import { chordSheetPdf } from "./chordSheetPdf";
import { item, slide } from "./testing/exportFixtures";

const dir = mkdtempSync(join(tmpdir(), "tavelune-chords-"));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

const verse = (label: string, lines: string[]) =>
  slide("song", "verse", label, {
    text: {
      lines,
      chords: lines.flatMap((l, line) => [
        { line, at: 0, chord: "G" },
        { line, at: l.indexOf(" ") + 1, chord: "C/E" },
      ]),
    },
  });
const song = (title: string, music?: Item["music"]): Item => ({
  ...item("song", title, [
    verse("Couplet 1", ["Amazing grace", "How sweet the sound"]),
    slide("song", "chorus", "Refrain", { text: { lines: ["Gloire à Dieu"] } }),
    verse("Couplet 2", ["Through many dangers", "I have already come"]),
    slide("song", "chorus", "Refrain", { text: { lines: ["Gloire à Dieu"] } }),
  ]),
  ...(music ? { music } : {}),
});

type Word = { page: number; text: string; xMin: number; yMin: number };

async function read(items: Item[], title: string) {
  const file = join(dir, `${title}.pdf`);
  writeFileSync(file, Buffer.from(await (await chordSheetPdf(items, title)).arrayBuffer()));
  const html = execFileSync("pdftotext", ["-bbox", "-enc", "UTF-8", file, "-"], {
    encoding: "utf8",
  });
  return html
    .split("<page ")
    .slice(1)
    .flatMap((page, i) =>
      [
        ...page.matchAll(
          /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)<\/word>/g,
        ),
      ].map((m): Word => ({ page: i + 1, xMin: Number(m[1]), yMin: Number(m[2]), text: m[3] })),
    );
}

describe("chord sheet PDF", () => {
  it("prints each chord over its word, moved by the song's transpose, each section once", async () => {
    const words = await read([song("Grâce", { key: "G", transpose: 2 })], "grace");
    const find = (text: string) => words.find((w) => w.text === text)!;
    expect(words.map((w) => w.text).join(" ")).toContain("Tonalité A (+2)");
    expect(words.filter((w) => w.text === "REFRAIN")).toHaveLength(1);
    // The chord on the row just above the word, starting where the word starts.
    for (const [chord, word] of [
      ["A", "Amazing"],
      ["D/F#", "grace"],
      ["D/F#", "sweet"],
    ]) {
      const lyric = find(word);
      const over = words.filter(
        (w) => w.text === chord && w.yMin < lyric.yMin && lyric.yMin - w.yMin < 20,
      );
      expect(
        over.some((c) => Math.abs(c.xMin - lyric.xMin) < 1),
        `${chord} over ${word}`,
      ).toBe(true);
    }
  });

  it("makes a songbook of the programme's chorded songs opening on an index of their pages", async () => {
    const plain = item("announcement", "Annonces", [slide("announcement", "announcement", "Info")]);
    const words = await read([song("Zèle"), plain, song("Ange")], "Culte");
    const text = words.map((w) => `${w.page}:${w.text}`);
    expect(text).toContain("2:Zèle");
    expect(text).toContain("3:Ange");
    expect(text).not.toContain("Annonces");
    const index = words.filter((w) => w.page === 1).map((w) => w.text);
    expect(index.join(" ")).toContain("Culte · index Ange 3 Zèle 2");
    // The page numbers stand at the right margin.
    const numbers = words.filter((w) => w.page === 1 && /^\d+$/.test(w.text));
    expect(new Set(numbers.map((w) => Math.round(w.xMin))).size).toBe(1);
    expect(numbers[0].xMin).toBeGreaterThan(500);
  });

  it("gives every song the page the index names, with an index over two pages", async () => {
    const titles = Array.from({ length: 45 }, (_, i) => `Chant ${String(i + 1).padStart(2, "0")}`);
    const words = await read(
      titles.map((t) => song(t)),
      "Recueil",
    );
    const pageOf = (title: string) =>
      words.find((w, i) => w.page > 2 && `${w.text} ${words[i + 1]?.text}` === title)?.page;
    const entries = words
      .filter((w) => w.page <= 2)
      .flatMap((w, i, list) =>
        w.text === "Chant"
          ? [{ title: `Chant ${list[i + 1].text}`, page: Number(list[i + 2].text) }]
          : [],
      );
    expect(entries).toHaveLength(45);
    for (const entry of entries) expect(pageOf(entry.title), entry.title).toBe(entry.page);
    // Two index pages, then the songs.
    expect(entries[0]).toEqual({ title: "Chant 01", page: 3 });
  });
});

describe("chordPositions", () => {
  const mono = (t: string) => t.length * 10;
  it.each([
    { chords: ["G@0", "C@4"], expected: [0, 40], note: "over their letters" },
    { chords: ["Gmaj7@0", "C@2"], expected: [0, 54], note: "pushed past a long chord" },
  ])("$note", ({ chords, expected }) => {
    const line = {
      lyric: "Amazing grace",
      chords: chords.map((c) => ({ chord: c.split("@")[0], at: Number(c.split("@")[1]) })),
    };
    expect(chordPositions(line, mono, mono, 4)).toEqual(expected);
  });

  it("lays out the sheet with the capo's shapes and the key", () => {
    const sheet = chordSheet(song("Grâce", { key: "E", capo: 4 }));
    expect(sheet.key).toBe("E · capo 4 : C");
    expect(sheet.sections.map((s) => s.heading)).toEqual(["Couplet 1", "Refrain", "Couplet 2"]);
    expect(sheet.sections[0].lines[0].chords.map((c) => c.chord)).toEqual(["Eb", "Ab/C"]);
  });
});
