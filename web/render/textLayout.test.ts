import { describe, expect, it } from "vitest";
import type { TextStyle } from "../sync/liveState";
import { fitFontSize } from "./fitText";
import { songTextFit, textLayout } from "./textLayout";

const verse = [
  "Au petit matin, quand tout est encore gris,",
  "Ta voix me rejoint et réveille ma vie,",
  "Tu poses ta paix sur mes pas hésitants,",
  "Tu restes fidèle, hier comme à présent.",
];

describe("textLayout", () => {
  it.each<{
    style: TextStyle | undefined;
    bottom: number;
    justify: string;
    items: string;
    align: string;
  }>([
    { style: undefined, bottom: 0, justify: "center", items: "center", align: "center" },
    {
      style: { align: "left" },
      bottom: 0,
      justify: "center",
      items: "flex-start",
      align: "left",
    },
    {
      style: { align: "right", position: "lowerThird" },
      bottom: 90,
      justify: "flex-end",
      items: "flex-end",
      align: "right",
    },
  ])("$style", ({ style, bottom, justify, items, align }) => {
    const { box } = textLayout(style);
    expect([box.bottom, box.justifyContent, box.alignItems, box.textAlign]).toEqual([
      bottom,
      justify,
      items,
      align,
    ]);
  });

  it("scales by a step either way", () => {
    expect([-2, -1, 0, 1, 2].map((sizeStep) => textLayout({ sizeStep }).scale.toFixed(3))).toEqual([
      "0.797",
      "0.893",
      "1.000",
      "1.120",
      "1.254",
    ]);
  });
});

describe("songTextFit", () => {
  it("keeps the usual size and margins without a style", () => {
    expect(songTextFit(verse, undefined)).toEqual({
      size: fitFontSize(verse, 1600, 820),
      side: 140,
    });
  });

  it.each([
    // A verse of long lines is bound by the width: larger steps widen the area up to the stage
    // less 40 a side, smaller ones shrink the text.
    { note: "long lines", lines: verse, sizes: [59, 66, 74, 83, 84] },
    // Two short lines hit the size ceiling, which the step moves.
    { note: "short lines", lines: ["Alléluia", "Amen"], sizes: [89, 100, 112, 125, 140] },
  ])("$note: −2 to +2 give $sizes", ({ lines, sizes }) => {
    const got = [-2, -1, 0, 1, 2].map((sizeStep) => songTextFit(lines, { sizeStep }));
    expect(got.map((g) => g.size)).toEqual(sizes);
    // The text never runs past its box less the slack (the size is rounded to the nearest).
    for (const { size, side } of got) {
      expect(side).toBeGreaterThanOrEqual(40);
      expect(Math.max(...lines.map((l) => l.length)) * (size - 0.5) * 0.5).toBeLessThanOrEqual(
        1920 - 2 * side - 40,
      );
    }
  });

  it("fits the lower third's height: four lines stay clear of the picture above", () => {
    const { size } = songTextFit(verse, { position: "lowerThird" });
    expect(size).toBe(61);
    expect(verse.length * size * 1.22).toBeLessThanOrEqual(300);
  });
});
