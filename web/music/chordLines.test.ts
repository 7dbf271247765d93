import { describe, expect, it } from "vitest";
import { foldChordLines, isChordLine, mergeChordLine, withInlineChords } from "./chordLines";

describe("isChordLine", () => {
  it.each([
    { line: "G       C      D", expected: true },
    { line: "  Em7 | D/F# | G  x2", expected: true },
    { line: "Bbsus4", expected: true },
    { line: "A E I O U", expected: false, note: "vowels sung, not chords" },
    { line: "Amazing grace", expected: false },
    { line: "  F#m7b5  C/E  Dsus2  Gmaj7  ", expected: true },
    { line: "Alléluia", expected: false, note: "a one-word lyric, not A with a quality" },
    { line: "Amen", expected: false },
    { line: "Christ", expected: false },
    { line: "| |", expected: false, note: "bars without a chord" },
    { line: "", expected: false },
  ])("$line", ({ line, expected }) => {
    expect(isChordLine(line)).toBe(expected);
  });
});

describe("chord lines folded into the lyrics", () => {
  it("puts each chord at its column, past the end when it is", () => {
    expect(mergeChordLine("  D     G      A7", "Amazing grace")).toBe("Am[D]azing [G]grace  [A7]");
  });

  it("folds a chord line into the lyric line below it, and brackets one alone", () => {
    expect(foldChordLines(["Couplet 1", "G     C", "Jésus, je veux", "", "G  D", "D  A"])).toEqual([
      "Couplet 1",
      "[G]Jésus,[C] je veux",
      "",
      "[G]   [D]",
      "[D]   [A]",
    ]);
  });

  it("writes chords back in brackets where they sit", () => {
    const chords = [
      { line: 0, at: 8, chord: "C" },
      { line: 0, at: 0, chord: "G" },
    ];
    expect(withInlineChords("Amazing grace", chords)).toBe("[G]Amazing [C]grace");
  });
});
