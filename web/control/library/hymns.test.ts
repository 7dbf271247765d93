import { describe, expect, it } from "vitest";
import { parseSongText } from "./parseSongText";
import {
  amazingGraceHeadings,
  amazingGraceNumbered,
  aToiLaGloireHeadings,
  aToiLaGloirePlain,
  blessedAssurance,
} from "./testing/hymnTexts";

type Row = {
  name: string;
  text: string;
  title: string | undefined;
  /** Label and line count of each slide. */
  slides: string[];
  /** First line of each slide, where it shows what the parser did. */
  firstLines?: string[];
  note?: string;
};

const rows: Row[] = [
  {
    name: "Amazing Grace with mixed English headings",
    text: amazingGraceHeadings,
    title: "Amazing Grace",
    slides: ["Couplet 1 ×4", "Couplet 2 ×4", "Couplet 3 ×4", "Couplet 4 ×4"],
    firstLines: [
      "Amazing grace! How sweet the sound",
      "'Twas grace that taught my heart to fear,",
      "Through many dangers, toils and snares,",
      "The Lord has promised good to me,",
    ],
  },
  {
    name: "Amazing Grace numbered, without headings, mixed line ends",
    text: amazingGraceNumbered,
    title: undefined,
    slides: ["Couplet 1 ×4", "Couplet 2 ×4", "Couplet 3 ×4"],
    firstLines: [
      "Amazing grace! How sweet the sound",
      "'Twas grace that taught my heart to fear,",
      "When we've been there ten thousand years,",
    ],
  },
  {
    name: "À toi la gloire with French headings and bare repeats",
    text: aToiLaGloireHeadings,
    title: "À toi la gloire",
    slides: [
      "Couplet 1 ×4",
      "Refrain ×2",
      "Couplet 2 ×4",
      "Refrain ×2",
      "Couplet 3 ×4",
      "Refrain ×2",
    ],
    firstLines: [
      "À toi la gloire, ô Ressuscité !",
      "À toi la gloire, ô Ressuscité !",
      "Vois-le paraître : c'est lui, c'est Jésus,",
      "À toi la gloire, ô Ressuscité !",
      "Craindrais-je encore ? Il vit à jamais,",
      "À toi la gloire, ô Ressuscité !",
    ],
  },
  {
    name: "À toi la gloire without headings: the refrain found by repetition",
    text: aToiLaGloirePlain,
    title: "À toi la gloire",
    slides: [
      "Couplet 1 ×4",
      "Refrain ×2",
      "Couplet 2 ×4",
      "Refrain ×2",
      "Couplet 3 ×4",
      "Refrain ×2",
    ],
  },
  {
    name: "Blessed Assurance with a chorus on its heading line",
    text: blessedAssurance,
    title: "Blessed Assurance",
    slides: [
      "Couplet 1 ×4",
      "Refrain ×4",
      "Couplet 2 ×4",
      "Refrain ×4",
      "Couplet 3 (1/2) ×3",
      "Couplet 3 (2/2) ×2",
    ],
    firstLines: [
      "Blessed assurance, Jesus is mine!",
      "This is my story, this is my song,",
      "Perfect submission, perfect delight,",
      "This is my story, this is my song,",
      "Perfect submission, all is at rest,",
      "Filled with His goodness, lost in His love.",
    ],
    note: "known limitation: 'Chorus x2' is a lyric line by rule, so it lands in the last verse",
  },
];

describe("pasted public-domain hymns", () => {
  it.each(rows)("$name", ({ text, title, slides, firstLines }) => {
    const result = parseSongText(text);
    expect(result.mode).toBe("song");
    expect(result.title).toBe(title);
    expect(result.slides.map((s) => `${s.label} ×${s.lines.length}`)).toEqual(slides);
    if (firstLines) expect(result.slides.map((s) => s.lines[0])).toEqual(firstLines);
    for (const slide of result.slides)
      for (const line of slide.lines) expect(line).toBe(line.trim());
  });

  it("keeps 'Chorus x2' as the last line of Blessed Assurance", () => {
    expect(parseSongText(blessedAssurance).slides.at(-1)?.lines.at(-1)).toBe("Chorus x2");
  });
});
