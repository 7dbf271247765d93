import { describe, expect, it } from "vitest";
import { itemToLyricsText } from "../library/itemToLyricsText";
import { aToiLaGloireHeadings } from "../library/testing/hymnTexts";
import { pastedHymn } from "./testing/pastedHymn";
import {
  createdToast,
  parsePaste,
  parseSummary,
  previewSlide,
  resultTitle,
  savedSlides,
  sectionChips,
} from "./pasteResult";

const prose =
  "Chers frères et sœurs, nous voici rassemblés ce matin pour célébrer ensemble la fidélité de Dieu dans nos vies. " +
  "Prenons un moment pour remercier chacun de ceux qui ont préparé ce culte, les musiciens, l'accueil et les enfants.";

describe("paste result", () => {
  it.each([
    {
      typed: "  Mon titre ",
      parse: { title: "Détecté", mode: "song" },
      edit: "Ancien",
      want: "Mon titre",
    },
    { typed: "   ", parse: { title: "Détecté", mode: "song" }, edit: "Ancien", want: "Détecté" },
    { typed: "", parse: { mode: "song" }, edit: "Ancien", want: "Ancien" },
    { typed: "", parse: { mode: "song" }, edit: undefined, want: "Nouveau chant" },
    { typed: "", parse: { mode: "prose" }, edit: undefined, want: "Texte" },
  ] as const)("title '$want'", ({ typed, parse, edit, want }) => {
    expect(resultTitle(typed, parse, edit)).toBe(want);
  });

  it("a hymn with headings: chips in order of first appearance, four then two lines per slide", () => {
    const four = parsePaste(pastedHymn, 4, "auto");
    expect(parseSummary(four)).toBe("3 diapositives · chant détecté");
    expect(sectionChips(four.slides)).toEqual(["verse", "chorus"]);
    const two = parsePaste(pastedHymn, 2, "auto");
    // Each four-line section doubles; the two-line chorus stays one slide.
    expect(two.slides.length).toBe(5);
    expect(two.slides.every((s) => s.lines.length <= 2)).toBe(true);
  });

  it("prose is detected, forced modes win, and saved slides are song slides", () => {
    const auto = parsePaste(prose, 4, "auto");
    expect(auto.mode).toBe("prose");
    expect(resultTitle("", auto)).toBe("Texte");
    expect(savedSlides(auto).every((s) => s.kind === "song")).toBe(true);
    expect(parsePaste(prose, 4, "song").mode).toBe("song");
    expect(parsePaste(pastedHymn, 4, "prose").mode).toBe("prose");
  });

  it("keeps typed chords beside the lines, in brackets or above them, and edits them back", () => {
    const pasted = [
      "Jésus, je veux",
      "",
      "Couplet 1",
      "G          C      D",
      "Jésus, je veux te suivre",
      "[Em]Chaque jour de ma [C]vie [x2]",
      "",
      "Refrain",
      "   G    D/F#",
      "Alléluia, alléluia",
      "G  C  D  G",
    ].join("\n");
    const parse = parsePaste(pasted, 4, "auto");
    expect(parseSummary(parse)).toBe(
      "2 diapositives · chant détecté · accords gardés pour le retour scène",
    );
    const [verse, chorus] = savedSlides(parse);
    expect(verse.text).toEqual({
      lines: ["Jésus, je veux te suivre", "Chaque jour de ma vie [x2]"],
      chords: [
        { line: 0, at: 0, chord: "G" },
        { line: 0, at: 11, chord: "C" },
        { line: 0, at: 18, chord: "D" },
        { line: 1, at: 0, chord: "Em" },
        { line: 1, at: 18, chord: "C" },
      ],
    });
    // The trailing chord-only line is for musicians: not a projected line.
    expect(chorus.text.lines).toEqual(["Alléluia, alléluia"]);
    expect(chorus.text.chords).toEqual([
      { line: 0, at: 3, chord: "G" },
      { line: 0, at: 8, chord: "D/F#" },
    ]);
    expect(previewSlide(parse.slides[0], 0, parse.mode).text).toEqual(verse.text);
    const again = parsePaste(
      itemToLyricsText({ title: "Jésus, je veux", slides: [verse, chorus] }),
      4,
      "auto",
    );
    expect(savedSlides(again).map((s) => s.text)).toEqual([verse.text, chorus.text]);
  });

  it("an edited song's lyrics parse back to its slides", () => {
    const first = parsePaste(aToiLaGloireHeadings, 4, "auto");
    const item = { title: first.title ?? "", slides: savedSlides(first) };
    const again = parsePaste(itemToLyricsText(item), 4, "auto");
    expect(again.title).toBe(first.title);
    expect(again.slides.map((s) => [s.label, s.lines])).toEqual(
      first.slides.map((s) => [s.label, s.lines]),
    );
  });

  it("an empty text gives no slides", () => {
    expect(parsePaste("  \n\n ", 4, "auto").slides).toEqual([]);
  });

  it.each([
    { n: 1, want: "« Saint » créé · 1 diapositive" },
    { n: 6, want: "« Saint » créé · 6 diapositives" },
  ])("toast $want", ({ n, want }) => {
    expect(createdToast("Saint", n)).toBe(want);
  });
});
