import { describe, expect, it } from "vitest";
import type { Section, Slide } from "../../sync/liveState";
import { itemToLyricsText } from "../library/itemToLyricsText";
import { keepsSecondLanguage, withKeptSecondLanguage } from "./keptSecondLanguage";
import { parsePasteLanguages } from "./pasteLanguages";

const slide = (label: string, lines: string[], second?: string[], section: Section = "verse") =>
  ({
    id: label,
    kind: "song",
    section,
    label,
    text: { lines },
    ...(second ? { secondary: { lines: second } } : {}),
  }) satisfies Slide;

// The second language has a line more than the first in the verse and none in the bridge: the
// song cannot be written back line by line.
const song = {
  title: "Ton amour",
  slides: [
    slide(
      "Couplet 1",
      ["Ton amour remplit mon cœur", "Ta grâce me suffit"],
      ["Your love", "fills my heart", "Your grace is enough"],
    ),
    slide("Refrain", ["Gloire à toi"], ["Glory to you"], "chorus"),
    slide("Pont", ["Alléluia"], undefined, "bridge"),
  ],
};

/** The song edited as text in one language: its text with `edit` applied, read and kept. */
function edited(edit: (text: string) => string, maxLines = 4) {
  const text = edit(itemToLyricsText(song));
  const { slides } = parsePasteLanguages(text, maxLines, "auto", "single");
  return withKeptSecondLanguage(slides, song).map((s) => [s.label, s.lines, s.secondary]);
}

describe("editing a bilingual song as text in one language", () => {
  it("knows when the text cannot carry the second language", () => {
    expect(keepsSecondLanguage(song)).toBe(true);
    const lineForLine = { slides: [slide("Refrain", ["Gloire à toi"], ["Glory to you"])] };
    expect(keepsSecondLanguage(lineForLine)).toBe(false);
    expect(keepsSecondLanguage({ slides: [slide("Refrain", ["Gloire"], [" "])] })).toBe(false);
  });

  it.each([
    {
      note: "a word changed: every section keeps its second language as it was",
      edit: (t: string) => t.replace("remplit", "emplit"),
      expected: [
        [
          "Couplet 1",
          ["Ton amour emplit mon cœur", "Ta grâce me suffit"],
          ["Your love", "fills my heart", "Your grace is enough"],
        ],
        ["Refrain", ["Gloire à toi"], ["Glory to you"]],
        ["Pont", ["Alléluia"], undefined],
      ],
    },
    {
      note: "the refrain sung once more takes the first refrain's",
      edit: (t: string) => `${t}\n\nRefrain\nGloire à toi`,
      expected: [
        ["Couplet 1", expect.any(Array), ["Your love", "fills my heart", "Your grace is enough"]],
        ["Refrain", ["Gloire à toi"], ["Glory to you"]],
        ["Pont", ["Alléluia"], undefined],
        ["Refrain", ["Gloire à toi"], ["Glory to you"]],
      ],
    },
    {
      note: "a renamed section keeps the second language at its place; a new one has none",
      edit: (t: string) =>
        t.replace("Couplet 1", "Couplet 2") + "\n\nCouplet 3\nUne ligne nouvelle",
      expected: [
        ["Couplet 2", expect.any(Array), ["Your love", "fills my heart", "Your grace is enough"]],
        ["Refrain", ["Gloire à toi"], ["Glory to you"]],
        ["Pont", ["Alléluia"], undefined],
        ["Couplet 3", ["Une ligne nouvelle"], undefined],
      ],
    },
  ])("$note", ({ edit, expected }) => {
    expect(edited(edit)).toEqual(expected);
  });

  it("cuts a section's second language again over a section cut into more slides", () => {
    expect(edited((t) => t, 1).slice(0, 2)).toEqual([
      ["Couplet 1 (1/2)", ["Ton amour remplit mon cœur"], ["Your love", "fills my heart"]],
      ["Couplet 1 (2/2)", ["Ta grâce me suffit"], ["Your grace is enough"]],
    ]);
  });
});
