import { describe, expect, it } from "vitest";
import type { Slide } from "../../sync/liveState";
import type { BibleVersion } from "./bibleVersion";
import { demoBibles } from "./demoBibles";
import { lookupPassage, type PassageLookup } from "./lookupPassage";

const [LSG, KJV] = demoBibles;
const slidesOf = (lookup: PassageLookup): Slide[] => {
  if ("error" in lookup) throw new Error(lookup.error);
  return lookup.slides;
};
const errorOf = (lookup: PassageLookup): string | undefined =>
  "error" in lookup ? lookup.error : undefined;

/** A version holding only some verses of John 3:16-18. */
function partial(code: string, verses: Record<number, string>): BibleVersion {
  const chapter3: string[] = [];
  for (const [n, text] of Object.entries(verses)) chapter3[Number(n) - 1] = text;
  return {
    code,
    name: code,
    lang: "en",
    source: "Import JSON",
    books: { John: [[], [], Array.from(chapter3, (t) => t ?? "")] },
  };
}

describe("lookupPassage", () => {
  it("pairs each verse with the secondary version, one verse per slide", () => {
    const lookup = lookupPassage("Jn 3:16-18", demoBibles, "LSG", { secondaryCode: "KJV" });
    expect("title" in lookup && lookup.title).toBe("Jean 3:16-18 · LSG + KJV");
    const slides = slidesOf(lookup);
    expect(slides.map((s) => s.label)).toEqual(["Jean 3:16", "Jean 3:17", "Jean 3:18"]);
    expect(slides.map((s) => s.text.reference)).toEqual(["Jean 3:16", "Jean 3:17", "Jean 3:18"]);
    expect(slides.map((s) => s.secondary?.reference)).toEqual([
      "John 3:16",
      "John 3:17",
      "John 3:18",
    ]);
    for (const slide of slides) {
      expect(slide).toMatchObject({ kind: "scripture", section: "scripture", dualLayout: "split" });
      expect(slide.text.version).toBe("LSG");
      expect(slide.secondary?.version).toBe("KJV");
      expect(slide.text.lines).toHaveLength(1);
      expect(slide.text.lines[0]).not.toMatch(/[⁰¹²³⁴⁵⁶⁷⁸⁹]/);
    }
    expect(slides[0].text.lines[0]).toMatch(/^Car Dieu a tant aimé le monde/);
    expect(slides[0].secondary?.lines[0]).toMatch(/^For God so loved the world/);
    expect(new Set(slides.map((s) => s.id)).size).toBe(3);
  });

  it("groups consecutive verses up to 220 characters without a secondary", () => {
    // John 3:16-18 in the LSG are 143, 122 and 138 characters long: no two fit in 220.
    const john = slidesOf(lookupPassage("Jn 3:16-18", demoBibles, "LSG"));
    expect(john.map((s) => s.label)).toEqual(["Jean 3:16", "Jean 3:17", "Jean 3:18"]);
    // Psalm 23:1 and 23:2 are 69 and 81 characters long; 23:3 (87) would pass 220.
    const psalm = slidesOf(lookupPassage("Ps 23:1-3", demoBibles, "LSG"));
    expect(psalm.map((s) => s.label)).toEqual(["Psaumes 23:1-2", "Psaumes 23:3"]);
    expect(psalm[0].text.lines[0]).toBe(
      "¹ Cantique de David. L'Éternel est mon berger: je ne manquerai de rien. " +
        "² Il me fait reposer dans de verts pâturages, Il me dirige près des eaux paisibles.",
    );
    expect(psalm[0].text.reference).toBe("Psaumes 23:1-2");
    expect(psalm[1].text.lines[0]).toMatch(/^Il restaure mon âme/);
    for (const slide of [...john, ...psalm]) {
      expect(slide.secondary).toBeUndefined();
      expect(slide.dualLayout).toBeUndefined();
    }
  });

  it("labels with the French name and digit joined, references in the version's language", () => {
    const slides = slidesOf(lookupPassage("1 Co 13:4-5", demoBibles, "KJV", { groupChars: 1000 }));
    expect(slides).toHaveLength(1);
    expect(slides[0].label).toBe("1Corinthiens 13:4-5");
    expect(slides[0].text.reference).toBe("1 Corinthians 13:4-5");
    expect(slides[0].text.lines[0]).toMatch(/^⁴ Charity suffereth long.* ⁵ Doth not behave/);
  });

  it.each([
    ["Jn 3:16-18 KJV", "KJV", "John 3:16-18 · KJV"],
    ["Jn 3:16-18 kjv", "KJV", "John 3:16-18 · KJV"],
    ["Jn 3:16-18", "LSG", "Jean 3:16-18 · LSG"],
    // Titled by the verses shown: a range past what the chapter holds, a whole chapter as typed.
    ["Gn 1:1-200", "LSG", "Genèse 1:1-3 · LSG"],
    ["Jn 3:17-40 KJV", "KJV", "John 3:17-18 · KJV"],
    ["Jn 3:16-4:9", "LSG", "Jean 3:16-18 · LSG"],
    ["Ps 23", "LSG", "Psaumes 23 · LSG"],
  ])("%j reads from %s", (input, code, title) => {
    const lookup = lookupPassage(input, demoBibles, "LSG");
    expect("title" in lookup && lookup.title).toBe(title);
    expect(slidesOf(lookup)[0].text.version).toBe(code);
  });

  it("falls back to the first version when the default code is not installed", () => {
    const lookup = lookupPassage("Jn 3:16", [KJV, LSG], "NEG");
    expect(slidesOf(lookup)[0].text.version).toBe("KJV");
  });

  it.each([
    ["Jn 14:27-15:2", ["Jean 14:27"]],
    ["Ps 23", ["Psaumes 23:1-2", "Psaumes 23:3", "Psaumes 23:4", "Psaumes 23:5", "Psaumes 23:6"]],
  ])("%j gives %j", (input, labels) => {
    expect(slidesOf(lookupPassage(input, demoBibles, "LSG")).map((s) => s.label)).toEqual(labels);
  });

  it("lets a secondary lacking some verses contribute the ones it has", () => {
    const other = partial("WEB", { 17: "For God didn't send his Son" });
    const slides = slidesOf(
      lookupPassage("Jn 3:16-18", [LSG, other], "LSG", {
        secondaryCode: "WEB",
        groupChars: 1000,
        layout: "stacked",
      }),
    );
    expect(slides).toHaveLength(1);
    expect(slides[0].secondary).toEqual({
      lines: ["For God didn't send his Son"],
      reference: "John 3:16-18",
      version: "WEB",
    });
    expect(slides[0].dualLayout).toBe("stacked");
  });

  it("leaves a slide single when the secondary has none of its verses", () => {
    const other = partial("WEB", { 17: "For God didn't send his Son" });
    const slides = slidesOf(
      lookupPassage("Jn 3:16-18", [LSG, other], "LSG", { secondaryCode: "WEB" }),
    );
    expect(slides.map((s) => s.secondary !== undefined)).toEqual([false, true, false]);
    expect(slides.map((s) => s.dualLayout)).toEqual([undefined, "split", undefined]);
  });

  it("ignores a secondary code equal to the primary", () => {
    const lookup = lookupPassage("Jn 3:16", demoBibles, "LSG", { secondaryCode: "LSG" });
    expect("title" in lookup && lookup.title).toBe("Jean 3:16 · LSG");
    expect(slidesOf(lookup)[0].secondary).toBeUndefined();
  });

  it.each([
    ["Xyz 3:16", demoBibles, "Référence non reconnue : « Xyz 3:16 »"],
    ["Jn 0:1", demoBibles, "Référence non reconnue : « Jn 0:1 »"],
    ["", demoBibles, "Référence non reconnue : «  »"],
    ["   ", demoBibles, "Référence non reconnue : «     »"],
    ["Jn 3:16-18 kjv", [LSG], "Référence non reconnue : « Jn 3:16-18 kjv »"],
    ["Jn 3:16", [], "Aucune Bible installée."],
    [
      "Jean 5:1",
      demoBibles,
      "Jean 5:1 n'est pas dans LSG (extraits de démonstration : importez la version complète).",
    ],
    ["Jn 5:1", [partial("WEB", { 16: "x" })], "Jean 5:1 n'est pas dans WEB."],
    [
      "Jn 3:18-16",
      demoBibles,
      "Référence à l'envers : « Jean 3:18-16 ». Vouliez-vous dire Jean 3:16-18 ?",
    ],
    [
      "Jn 4:2-3:16",
      demoBibles,
      "Référence à l'envers : « Jean 4:2-3:16 ». Vouliez-vous dire Jean 3:16-4:2 ?",
    ],
    [
      "Jn 5:1 KJV",
      demoBibles,
      "Jean 5:1 n'est pas dans KJV (extraits de démonstration : importez la version complète).",
    ],
  ])("%j → %j", (input, versions, message) => {
    expect(errorOf(lookupPassage(input, versions, "LSG"))).toBe(message);
  });
});
