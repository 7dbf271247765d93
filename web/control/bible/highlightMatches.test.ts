import { describe, expect, it } from "vitest";
import { highlightMatches } from "./highlightMatches";

const marked = (text: string, query: string): string =>
  highlightMatches(text, query)
    .map((run) => (run.hit ? `[${run.text}]` : run.text))
    .join("");

describe("highlightMatches", () => {
  it.each([
    ["L'Éternel est mon berger", "Eternel", "L'[Éternel] est mon berger"],
    ["L'E\u0301ternel", "eternel", "L'[E\u0301ternel]"],
    ["L'ÉTERNEL, l'Éternel", "éternel", "L'[ÉTERNEL], l'[Éternel]"],
    ["Dieu est amour", "amour dieu", "[Dieu] est [amour]"],
    ["Car Dieu a tant aimé", "l'amour", "Car Dieu a tant aimé"],
    ["aaaa", "aa", "[aaaa]"],
    ["mon cœur", "cœur", "mon [cœur]"],
    ["paix 🕊 paix", "paix", "[paix] 🕊 [paix]"],
    ["Dieu", "a b", "Dieu"],
    ["Dieudonné", "dieu donne", "[Dieudonné]"],
    // A ligature is one character that folds to two letters; the marks follow the text.
    ["mon cœur", "coeur", "mon [cœur]"],
    ["mon coeur", "cœur", "mon [coeur]"],
    ["l'œuvre de Dieu", "oeuvre dieu", "l'[œuvre] de [Dieu]"],
    ["CŒUR et cœur", "coeur", "[CŒUR] et [cœur]"],
    ["Cæsar, César", "caesar", "[Cæsar], César"],
    ["le cœur, 🕊 le cœur", "ur", "le cœ[ur], 🕊 le cœ[ur]"],
    ["sœur", "soe", "[sœ]ur"],
  ])("%j with %j is %j", (text, query, expected) => expect(marked(text, query)).toBe(expected));

  it("gives maximal runs that put the text back together", () => {
    const runs = highlightMatches("Au commencement, Dieu créa", "dieu crea");
    expect(runs).toEqual([
      { text: "Au commencement, ", hit: false },
      { text: "Dieu", hit: true },
      { text: " ", hit: false },
      { text: "créa", hit: true },
    ]);
    expect(highlightMatches("", "dieu")).toEqual([]);
  });
});
