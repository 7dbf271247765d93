import { describe, expect, it } from "vitest";
import type { Slide } from "../../sync/liveState";
import type { Item } from "./records";
import { moveInOrder, songOrderOf, withSongOrder } from "./songOrder";

const slide = (id: string, label: string, lines: string[], extra: Partial<Slide> = {}): Slide => ({
  id,
  kind: "song",
  section: label.startsWith("Refrain") ? "chorus" : label.startsWith("Pont") ? "bridge" : "verse",
  label,
  text: { lines },
  ...extra,
});

const song = (slides: Slide[], unsung?: Slide[]): Item => ({
  id: "song",
  kind: "song",
  title: "Chant",
  slides,
  ...(unsung ? { unsung } : {}),
  createdAt: 1,
  updatedAt: 1,
});

// Couplet 1 over two slides, a refrain sung after each verse, and a bridge.
const imported = song([
  slide("a", "Couplet 1 (1/2)", ["Un"]),
  slide("b", "Couplet 1 (2/2)", ["Deux"], {
    text: { lines: ["Deux"], chords: [{ line: 0, at: 0, chord: "G" }] },
  }),
  slide("r1", "Refrain", ["Gloire"], { secondary: { lines: ["Glory"] } }),
  slide("c", "Couplet 2", ["Trois"]),
  slide("r2", "Refrain", ["Gloire"], { secondary: { lines: ["Glory"] } }),
  slide("p", "Pont", ["Alléluia"]),
]);

const sungLabels = (item: Pick<Item, "slides">) => item.slides.map((s) => `${s.id}:${s.label}`);

describe("songOrderOf", () => {
  it.each([
    {
      note: "a split section is one chip, a repeated refrain one section sung twice",
      item: imported,
      parts: ["Couplet 1", "Refrain", "Couplet 2", "Pont"],
      order: ["Couplet 1", "Refrain", "Couplet 2", "Refrain", "Pont"],
    },
    {
      note: "a refrain sung twice in a row stays two turns",
      item: song([slide("r1", "Refrain", ["Gloire"]), slide("r2", "Refrain", ["Gloire"])]),
      parts: ["Refrain"],
      order: ["Refrain", "Refrain"],
    },
    {
      note: "two sections of one label with other words are both kept",
      item: song([slide("r1", "Refrain", ["Gloire"]), slide("r2", "Refrain", ["Hosanna"])]),
      parts: ["Refrain", "Refrain (variante 2)"],
      order: ["Refrain", "Refrain\u00002"],
    },
    {
      note: "sections left out come after the sung ones, once",
      item: song(
        [slide("c", "Couplet 2", ["Trois"])],
        [slide("p", "Pont", ["Alléluia"]), slide("x", "Couplet 2", ["Trois"])],
      ),
      parts: ["Couplet 2", "Pont"],
      order: ["Couplet 2"],
    },
    {
      note: "a slide without a label is named by its section",
      item: song([{ ...slide("x", "", ["Gloire"]), section: "chorus" }]),
      parts: ["Refrain"],
      order: ["Refrain"],
    },
  ])("$note", ({ item, parts, order }) => {
    const got = songOrderOf(item);
    expect(got.parts.map((p) => p.label)).toEqual(parts);
    expect(got.order).toEqual(order);
  });
});

describe("withSongOrder", () => {
  let n = 0;
  const makeId = () => `new${++n}`;

  it("sings the new order with each slide's words, chords and second language", () => {
    n = 0;
    const moved = withSongOrder(
      imported,
      ["Refrain", "Couplet 1", "Refrain", "Couplet 2", "Refrain", "Pont"],
      makeId,
    );
    // Ids stay with their turn of a section; the third refrain is a new slide.
    expect(sungLabels(moved)).toEqual([
      "r1:Refrain",
      "a:Couplet 1 (1/2)",
      "b:Couplet 1 (2/2)",
      "r2:Refrain",
      "c:Couplet 2",
      "new1:Refrain",
      "p:Pont",
    ]);
    expect(moved.slides[2].text.chords).toEqual([{ line: 0, at: 0, chord: "G" }]);
    expect(moved.slides[5].secondary).toEqual({ lines: ["Glory"] });
    expect(moved.unsung).toBeUndefined();
  });

  it("keeps a section taken out of the order, to sing it again later", () => {
    const without = withSongOrder(imported, ["Couplet 1", "Refrain", "Couplet 2"], makeId);
    expect(without.slides.map((s) => s.label)).toEqual([
      "Couplet 1 (1/2)",
      "Couplet 1 (2/2)",
      "Refrain",
      "Couplet 2",
    ]);
    expect(without.unsung?.map((s) => s.label)).toEqual(["Pont"]);
    const kept = { ...imported, ...without };
    expect(songOrderOf(kept).parts.map((p) => p.label)).toContain("Pont");
    const back = withSongOrder(kept, ["Pont", "Couplet 1"], makeId);
    expect(back.slides.map((s) => s.text.lines[0])).toEqual(["Alléluia", "Un", "Deux"]);
    expect(back.unsung?.map((s) => s.label)).toEqual(["Refrain", "Couplet 2"]);
  });

  it("skips keys the song does not have", () => {
    expect(withSongOrder(imported, ["Couplet 9", "Pont"], makeId).slides.map((s) => s.id)).toEqual([
      "p",
    ]);
  });
});

describe("moveInOrder", () => {
  it.each([
    { from: 0, to: 2, expected: ["b", "c", "a"] },
    { from: 2, to: 0, expected: ["c", "a", "b"] },
    { from: 0, to: 3, expected: ["a", "b", "c"] },
    { from: -1, to: 0, expected: ["a", "b", "c"] },
  ])("$from → $to", ({ from, to, expected }) => {
    expect(moveInOrder(["a", "b", "c"], from, to)).toEqual(expected);
  });
});
