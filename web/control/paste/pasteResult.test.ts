import { describe, expect, it } from "vitest";
import { itemToLyricsText } from "../library/itemToLyricsText";
import { aToiLaGloireHeadings } from "../library/testing/hymnTexts";
import { pastedHymn } from "./testing/pastedHymn";
import {
  createdToast,
  parsePaste,
  parseSummary,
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
