import { describe, expect, it } from "vitest";
import { foldForSearch } from "./foldText";
import { makeVerseMatcher } from "./verseMatcher";

/** The definition: fold the whole text, then look for every word. */
const reference = (words: string[], text: string): boolean => {
  const folded = foldForSearch(text);
  return words.every((word) => folded.includes(word));
};

describe("makeVerseMatcher", () => {
  it.each([
    [["eternel"], "L'Éternel est mon berger"],
    [["eternel"], "L'E\u0301ternel, written decomposed"],
    [["eternel"], "L'ÉTERNEL"],
    [["coeur"], "mon cœur"],
    [["cœur"], "mon CŒUR"],
    [["amour", "dieu"], "Dieu est amour"],
    [["amour"], "l’amour"],
    [["amour"], "l\u2019a\u202Fmour"],
    [["σοφιας"], "ΣΟΦΙΑΣ"],
    [["σοφιασ"], "ΣΟΦΙΑΣ"],
    [["σοφια"], "Σοφία"],
    [["istanbul"], "İstanbul"],
    [["kelvin"], "\u212Aelvin"],
    [["fin"], "\uFB01n"],
    [["한국"], "한국어"],
    [["ᄒ"], "한국어"],
    [["бог"], "Бог есть любовь"],
    [["ברא"], "בְּרֵאשִׁית בָּרָא"],
    [["amen"], "Amen 🙏"],
    [["dz"], "ǅ"],
  ])("%j in %j agrees with folding the whole text", (words, text) => {
    expect(makeVerseMatcher(words)(text)).toBe(reference(words, text));
  });

  it("agrees with the full fold for every character of the basic plane", () => {
    const disagreements: string[] = [];
    for (let unit = 0; unit <= 0xffff; unit++) {
      if (unit >= 0xd800 && unit <= 0xdfff) continue;
      const text = `Xa${String.fromCharCode(unit)}bY`;
      const word = foldForSearch(`a${String.fromCharCode(unit)}b`);
      for (const words of [[word], ["ab"], ["xa"]]) {
        if (makeVerseMatcher(words)(text) !== reference(words, text))
          disagreements.push(`U+${unit.toString(16)} ${JSON.stringify(words)}`);
      }
    }
    expect(disagreements).toEqual([]);
  });
});
