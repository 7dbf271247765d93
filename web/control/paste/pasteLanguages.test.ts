import { describe, expect, it } from "vitest";
import type { Slide } from "../../sync/liveState";
import { itemToLyricsText } from "../library/itemToLyricsText";
import { parsePasteLanguages, type PasteLanguageForm } from "./pasteLanguages";
import { savedSlides } from "./pasteResult";

const alternating = [
  "Couplet 1",
  "Ton amour remplit mon cœur",
  "Your love fills my heart",
  "Ta grâce me suffit",
  "Your grace is enough",
  "",
  "Refrain",
  "[G]Gloire à [D]toi",
  "Glory to you",
].join("\n");

const blocks = [
  "Couplet 1",
  "Ton amour remplit mon cœur",
  "Ta grâce me suffit",
  "",
  "Refrain",
  "Gloire à toi",
  "",
  "Verse 1",
  "Your love fills my heart",
  "Your grace is enough",
  "",
  "Chorus",
  "Glory to you",
].join("\n");

const read = (text: string, form: PasteLanguageForm) =>
  parsePasteLanguages(text, 4, "song", form).slides.map((s) => ({
    lines: s.lines,
    secondary: s.secondary,
    chords: s.chords,
  }));

describe("paste in two languages", () => {
  const frenchThenEnglish = [
    {
      lines: ["Ton amour remplit mon cœur", "Ta grâce me suffit"],
      secondary: ["Your love fills my heart", "Your grace is enough"],
      chords: undefined,
    },
    { lines: ["Gloire à toi"], secondary: ["Glory to you"], chords: undefined },
  ];

  it.each([
    {
      name: "alternating lines, chords kept on the first language",
      text: alternating,
      form: "alternating",
      want: [
        frenchThenEnglish[0],
        {
          lines: ["Gloire à toi"],
          secondary: ["Glory to you"],
          chords: [
            { line: 0, at: 0, chord: "G" },
            { line: 0, at: 9, chord: "D" },
          ],
        },
      ],
    },
    {
      name: "two blocks, section by section",
      text: blocks,
      form: "blocks",
      want: frenchThenEnglish,
    },
    {
      name: "one block only: nothing to pair",
      text: "Ton amour remplit mon cœur\nTa grâce me suffit",
      form: "blocks",
      want: [
        {
          lines: ["Ton amour remplit mon cœur", "Ta grâce me suffit"],
          secondary: undefined,
          chords: undefined,
        },
      ],
    },
  ] as const)("$name", ({ text, form, want }) => {
    expect(read(text, form)).toEqual(want);
  });

  it("keeps each slide as many first-language lines as asked when lines alternate", () => {
    const lines = Array.from({ length: 8 }, (_, i) => (i % 2 ? `second ${i}` : `premier ${i}`));
    const slides = parsePasteLanguages(lines.join("\n"), 4, "song", "alternating").slides;
    expect(slides.map((s) => [s.lines.length, s.secondary?.length])).toEqual([[4, 4]]);
  });

  it("a bilingual song edited and saved again keeps its second language", () => {
    const slide = (id: string, label: string, lines: string[], second: string[]): Slide => ({
      id,
      kind: "song",
      section: label === "Refrain" ? "chorus" : "verse",
      label,
      text: { lines },
      secondary: { lines: second },
    });
    const item = {
      title: "Ton amour",
      slides: [
        slide("a", "Couplet 1", ["Ton amour remplit mon cœur"], ["Your love fills my heart"]),
        slide("b", "Refrain", ["Gloire à toi", "Alléluia"], ["Glory to you", "Hallelujah"]),
      ],
    };
    const again = savedSlides(
      parsePasteLanguages(itemToLyricsText(item), 4, "auto", "alternating"),
    );
    expect(again.map((s) => [s.label, s.text.lines, s.secondary?.lines])).toEqual(
      item.slides.map((s) => [s.label, s.text.lines, s.secondary?.lines]),
    );
  });
});
