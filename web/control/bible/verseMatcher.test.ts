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

  it("finds every piece of a ligature's folded letters, and nothing more", () => {
    const disagreements: string[] = [];
    for (const text of ["mon cœur", "Cæsar", "l'œuvre", "SŒUR", "œœ", "æœ", "Ǣ ǽ", "oeœ"]) {
      const folded = foldForSearch(text);
      const words = new Set<string>();
      for (let from = 0; from < folded.length; from++)
        for (let to = from + 2; to <= folded.length; to++) {
          const word = folded.slice(from, to);
          words.add(word);
          // The same piece with one letter changed, which may or may not occur.
          for (const letter of "aeoz") words.add(word.slice(0, -1) + letter);
          for (const letter of "aeoz") words.add(letter + word.slice(1));
        }
      for (const word of words)
        if (makeVerseMatcher([word])(text) !== reference([word], text))
          disagreements.push(`${JSON.stringify(word)} in ${JSON.stringify(text)}`);
    }
    expect(disagreements).toEqual([]);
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
  }, 60_000); // 196,000 matchers: slow on a loaded machine, never a timing check
});
