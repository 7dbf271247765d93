import { describe, expect, it } from "vitest";
import { chordsOnTranslation } from "./chordsOnTranslation";

type Row = {
  note: string;
  lines: string[];
  chords: [line: number, at: number, chord: string][];
  second: string[];
  expected: [line: number, at: number, chord: string][];
};

const chords = (list: Row["chords"]) => list.map(([line, at, chord]) => ({ line, at, chord }));

describe("chordsOnTranslation", () => {
  it.each<Row>([
    {
      note: "line for line, each chord on the translated word nearest its place",
      lines: ["Amazing grace how sweet the sound"],
      chords: [
        [0, 0, "G"],
        [0, 8, "G7"],
        [0, 14, "C"],
        [0, 28, "G"],
      ],
      second: ["Grâce infinie, ô quel beau son"],
      expected: [
        [0, 0, "G"],
        [0, 6, "G7"],
        [0, 15, "C"],
        [0, 27, "G"],
      ],
    },
    {
      note: "a chord after the last letter stays on its line",
      lines: ["Swing low, sweet chariot"],
      chords: [[0, 24, "D"]],
      second: ["Doux char, descends"],
      expected: [[0, 11, "D"]],
    },
    {
      note: "fewer translated lines: the chords spread over them in order",
      lines: ["A a a", "B b b", "C c c", "D d d"],
      chords: [
        [0, 0, "G"],
        [1, 0, "C"],
        [2, 0, "D"],
        [3, 0, "G"],
      ],
      second: ["un deux trois quatre", "cinq six sept huit"],
      expected: [
        [0, 0, "G"],
        [0, 8, "C"],
        [1, 0, "D"],
        [1, 9, "G"],
      ],
    },
    {
      note: "chords landing on one word keep their written order",
      lines: ["Glory"],
      chords: [
        [0, 0, "G"],
        [0, 1, "C"],
        [0, 2, "D"],
      ],
      second: ["Gloire à toi"],
      expected: [
        [0, 0, "G"],
        [0, 0, "C"],
        [0, 7, "D"],
      ],
    },
    { note: "no chords", lines: ["Gloire"], chords: [], second: ["Glory"], expected: [] },
    { note: "no translation", lines: ["Gloire"], chords: [[0, 0, "G"]], second: [], expected: [] },
  ])("$note", ({ lines, chords: written, second, expected }) => {
    expect(chordsOnTranslation({ lines, chords: chords(written) }, second)).toEqual(
      chords(expected),
    );
  });
});
