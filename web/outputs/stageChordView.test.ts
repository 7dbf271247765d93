import { describe, expect, it } from "vitest";
import type { LanguageChoice, Slide } from "../sync/liveState";
import { lineDirection, stageChordView } from "./stageChordView";

const slide: Slide = {
  id: "s",
  kind: "song",
  section: "verse",
  label: "Couplet 1",
  text: { lines: ["Gloire à toi", ""], chords: [{ line: 0, at: 0, chord: "G" }] },
  secondary: { lines: ["Glory to you", ""] },
};

describe("stageChordView", () => {
  it.each<{
    choice: LanguageChoice;
    slide: Slide;
    lines: string[];
    chords: string[];
    second: string[];
  }>([
    {
      choice: "both",
      slide,
      lines: ["Gloire à toi", ""],
      chords: ["G@0:0"],
      second: ["Glory to you"],
    },
    { choice: "primary", slide, lines: ["Gloire à toi", ""], chords: ["G@0:0"], second: [] },
    { choice: "secondary", slide, lines: ["Glory to you", ""], chords: ["G@0:0"], second: [] },
    {
      choice: "secondary",
      slide: { ...slide, secondary: { lines: [" "] } },
      lines: ["Gloire à toi", ""],
      chords: ["G@0:0"],
      second: [],
    },
  ])("$choice: $lines / $second", ({ choice, slide: s, lines, chords, second }) => {
    const view = stageChordView(s, choice);
    expect(view.lines).toEqual(lines);
    expect(view.chords.map((c) => `${c.chord}@${c.line}:${c.at}`)).toEqual(chords);
    expect(view.second).toEqual(second);
  });
});

describe("lineDirection", () => {
  it.each([
    ["הבה נגילה, הבה נגילה", "rtl"],
    ["« שלום » עליכם", "rtl"],
    ["1. יא ليل", "rtl"],
    ["Hava nagila", "ltr"],
    ["« Gloire » שלום", "ltr"],
    ["", "ltr"],
  ])("%s: %s", (line, dir) => {
    expect(lineDirection(line)).toBe(dir);
  });
});
