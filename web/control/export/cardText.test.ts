import { describe, expect, it } from "vitest";
import { fitCardText, wrapCardText, type SizedMeasure } from "./cardText";
import { cardGeometry, primaryFit, secondaryFit } from "./verseCardLayout";
import { verseCardFormat, type VerseCardFormatKey } from "./verseCardFormats";

/** A monospaced stand-in for the canvas: every character is half the font size wide. */
function recording() {
  const sizes: number[] = [];
  const measure: SizedMeasure = (text, size) => {
    if (sizes.at(-1) !== size) sizes.push(size);
    return text.length * size * 0.5;
  };
  return { sizes, measure };
}

const psalm23 =
  "L’Éternel est mon berger : je ne manquerai de rien. Il me fait reposer dans de verts pâturages, Il me dirige près des eaux paisibles. Il restaure mon âme, Il me conduit dans les sentiers de la justice, À cause de son nom. Quand je marche dans la vallée de l’ombre de la mort, Je ne crains aucun mal, car tu es avec moi : Ta houlette et ton bâton me rassurent.";

const request = (format: VerseCardFormatKey, text: string, bilingual = false) => {
  const { width, height } = verseCardFormat(format);
  return primaryFit(format, cardGeometry(format, width, height), text, bilingual);
};

describe("wrapCardText", () => {
  it.each([
    { text: "a bb ccc", width: 7, lines: ["a bb", "ccc"], note: "fills while it fits" },
    { text: "  a   bb  ", width: 100, lines: ["a bb"], note: "white space collapses" },
    {
      text: "a incompressible b",
      width: 6,
      lines: ["a", "incompressible", "b"],
      note: "a long word stands alone",
    },
    { text: "", width: 10, lines: [], note: "empty" },
  ])("$note", ({ text, width, lines }) => {
    expect(wrapCardText(text, width, 2, (t, size) => (t.length * size) / 2)).toEqual(lines);
  });
});

describe("fitCardText", () => {
  it("shrinks a long passage on a story card in steps of 2 down to 30, then lets it run long", () => {
    const long = Array(6).fill(psalm23).join(" ");
    const { sizes, measure } = recording();
    const fit = fitCardText(request("story", long), measure);
    expect(sizes).toEqual(Array.from({ length: 21 }, (_, i) => 70 - 2 * i));
    expect(fit.size).toBe(30);
    const { h } = cardGeometry("story", 1080, 1920);
    expect(fit.lines.length * 30 * 1.32).toBeGreaterThan(0.78 * h);
  });

  it("takes the largest size that fits, starting at 76 on landscape and 70 elsewhere", () => {
    for (const [format, start] of [
      ["landscape", 76],
      ["square", 70],
      ["story", 70],
    ] as const) {
      const { sizes, measure } = recording();
      const req = request(format, psalm23);
      const fit = fitCardText(req, measure);
      expect(sizes[0]).toBe(start);
      expect(fit.lines.length * fit.size * 1.32).toBeLessThanOrEqual(req.heightLimit);
      if (fit.size < start) {
        const larger = wrapCardText(psalm23, req.width, fit.size + 2, measure);
        expect(larger.length * (fit.size + 2) * 1.32).toBeGreaterThan(req.heightLimit);
      }
    }
  });

  it("gives a bilingual card's second text less room and a size derived from the first", () => {
    const g = cardGeometry("square", 1080, 1080);
    expect(request("square", psalm23, true).heightLimit).toBeCloseTo(0.52 * g.h);
    const second = secondaryFit(g, "The Lord is my shepherd", 57);
    expect(second).toMatchObject({ startSize: 47, minSize: 24, heightLimit: 0.3 * g.h });
    const { sizes, measure } = recording();
    expect(
      fitCardText({ ...second, text: Array(200).fill("shepherd").join(" ") }, measure).size,
    ).toBe(24);
    expect(sizes.slice(-2)).toEqual([25, 24]); // odd steps miss 24; the fallback takes it
  });
});
