import { describe, expect, it } from "vitest";
import { demoSongText } from "./demoSong";
import { itemToLyricsText } from "./itemToLyricsText";
import { parseSongText, type SongParseOptions } from "./parseSongText";
import { aToiLaGloireHeadings, blessedAssurance } from "./testing/hymnTexts";

function itemFrom(text: string, options?: SongParseOptions) {
  const parsed = parseSongText(text, options);
  return {
    title: parsed.title ?? "Sans titre",
    slides: parsed.slides.map((s, i) => ({
      id: String(i),
      kind: "song" as const,
      section: s.section,
      label: s.label,
      text: { lines: s.lines },
    })),
  };
}

const labels = (text: string, options?: SongParseOptions) =>
  parseSongText(text, options).slides.map((s) => `${s.section} ${s.label}`);

describe("itemToLyricsText", () => {
  it("writes the title, then each section under its heading", () => {
    const text = itemToLyricsText({
      title: "Mon chant",
      slides: [
        {
          id: "1",
          kind: "song",
          section: "verse",
          label: "Couplet 1 (1/2)",
          text: { lines: ["a", "b"] },
        },
        {
          id: "2",
          kind: "song",
          section: "verse",
          label: "Couplet 1 (2/2)",
          text: { lines: ["c"] },
        },
        { id: "3", kind: "song", section: "chorus", label: "Refrain", text: { lines: ["d"] } },
        { id: "4", kind: "song", section: "chorus", label: "Refrain", text: { lines: ["e"] } },
        { id: "5", kind: "song", section: "bridge", label: "Pont", text: { lines: [] } },
      ],
    });
    expect(text).toBe("Mon chant\n\nCouplet 1\na\nb\nc\n\nRefrain\nd\ne\n\nPont");
  });

  it.each([
    { name: "the demonstration song", text: demoSongText, options: undefined },
    { name: "the demonstration song at 2 lines", text: demoSongText, options: { maxLines: 2 } },
    { name: "À toi la gloire", text: aToiLaGloireHeadings, options: undefined },
    { name: "Blessed Assurance", text: blessedAssurance, options: undefined },
  ])("round-trips $name: same title and headings", ({ text, options }) => {
    const item = itemFrom(text, options);
    const again = itemToLyricsText(item);
    expect(parseSongText(again, options).title).toBe(item.title);
    expect(labels(again, options)).toEqual(labels(text, options));
  });

  it("shows the labels of a prose item as lines, which stay text when parsed again", () => {
    const prose = [
      "Bienvenue à tous pour ce temps de partage autour de la Parole, dans la joie et la simplicité.",
      "Les enfants sont attendus dans la salle du fond pour leur programme, merci aux moniteurs fidèles.",
    ].join("\n");
    const item = itemFrom(prose, { maxChars: 100 });
    expect(item.slides.map((s) => s.label)).toEqual(["Texte 1", "Texte 2"]);
    const again = itemToLyricsText(item);
    expect(again.split("\n")).toContain("Texte 1");
    const reparsed = parseSongText(again, { mode: "song" });
    expect(reparsed.slides.every((s) => s.section === "verse")).toBe(true);
    expect(reparsed.slides[0].lines[0]).toBe("Texte 1");
  });
});
