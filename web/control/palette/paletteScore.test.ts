import { defaultFilter } from "cmdk";
import { describe, expect, it } from "vitest";
import { amazingGraceHeadings, aToiLaGloireHeadings } from "../library/testing/hymnTexts";
import { seededRandom } from "../room/testing/seededRandom";
import { paletteScore } from "./paletteScore";

describe("palette score", () => {
  it.each([
    { value: "Fond « Braise »", search: "fond braise" },
    { value: "fond Braise", search: "fond braise" },
    { value: "Diapositive suivante", search: "suiv" },
    { value: "Noir (blackout)", search: "blackout" },
    { value: "bible Jn 3:16", search: "Jn 3:16" },
    { value: "Tu es la lumière Au petit matin", search: "lumiere" },
    { value: "Tu es la lumière", search: "" },
    { value: "ab", search: "ba" },
    { value: "ab", search: "aab" },
    { value: "a-b_c/d.e#f@g[h(i{j&k", search: "abcdefghijk" },
    { value: "İstanbul çağrı", search: "istanbul" },
    { value: "Ωmega ΣIGMA", search: "σigma" },
    { value: "x", search: "xyz" },
  ])("'$search' in '$value' scores as the menu does", ({ value, search }) => {
    expect(paletteScore(value, search)).toBe(defaultFilter(value, search));
  });

  it("agrees with the menu on lyrics and on random texts and queries", () => {
    const lyrics = `${amazingGraceHeadings} ${aToiLaGloireHeadings}`.replace(/\s+/g, " ");
    const next = seededRandom(42);
    const alphabet = "aàbcdeéèfgilmnoprstuvAÉLS -_./&'!?";
    const pick = (n: number) =>
      Array.from({ length: n }, () => alphabet[Math.floor(next() * alphabet.length)]).join("");
    for (let i = 0; i < 400; i++) {
      const start = Math.floor(next() * (lyrics.length - 420));
      const value = i % 2 ? lyrics.slice(start, start + 420) : pick(5 + Math.floor(next() * 60));
      const search =
        i % 3 === 0
          ? value.slice(
              Math.floor(next() * 20),
              Math.floor(next() * 20) + 1 + Math.floor(next() * 8),
            )
          : pick(1 + Math.floor(next() * 7));
      expect([value, search, paletteScore(value, search)]).toEqual([
        value,
        search,
        defaultFilter(value, search),
      ]);
    }
  });
});
