import { describe, expect, it } from "vitest";
import {
  amazingGraceHeadings,
  aToiLaGloireHeadings,
  blessedAssurance,
} from "../library/testing/hymnTexts";
import { seededRandom } from "../room/testing/seededRandom";
import { paletteScore, paletteScoreBound, searchCharsAbsent } from "./paletteScore";
import { RankingScorer, UNRANKED_MATCH } from "./rankingScorer";

// Entries as the palette builds them from a library: a title and the start of the lyrics.
const lyrics = [amazingGraceHeadings, aToiLaGloireHeadings, blessedAssurance]
  .join(" ")
  .replace(/\s+/g, " ");
const next = seededRandom(5);
const words = lyrics.split(" ").filter((w) => w.length > 2);
const pick = () => words[Math.floor(next() * words.length)];
const values = Array.from({ length: 600 }, (_, i) => {
  const start = Math.floor(next() * (lyrics.length - 400));
  const title = i % 7 === 0 ? `${pick()}-${pick()}` : `${pick()} ${pick()} ${i}`;
  return `${title} ${lyrics.slice(start, start + 400)}`;
});
const queries = [
  "g",
  "gloire",
  "Gloire",
  "seigneur",
  "amaz",
  "grace",
  "grâce",
  "toi la",
  "ab",
  "zzq",
  "ee",
  "x",
  pick(),
  pick().slice(0, 3),
];

/** The first `keep` of the list as the palette ranks it (stable by score), and how many match. */
function ranked(scores: readonly number[], keep: number) {
  const matching = scores
    .map((score, i) => ({ score, i }))
    .filter((s) => s.score > 0)
    .sort((a, b) => b.score - a.score);
  return { top: matching.slice(0, keep), count: matching.length };
}

describe("ranking scorer", () => {
  it.each([1, 5, 50])(
    "keeping %i, ranks the drawn rows and counts the matches as exact scores do",
    (keep) => {
      for (const search of queries) {
        const exact = values.map((v) => paletteScore(v, search));
        const scorer = new RankingScorer(values, search, keep);
        // A few steps at a time, as the palette runs it between frames.
        let steps = 0;
        while (!scorer.run(() => ++steps % 37 !== 0));
        const gated = scorer.scores;
        expect([search, ranked(gated, keep)]).toEqual([search, ranked(exact, keep)]);
      }
    },
  );

  it("scores none of the entries that cannot reach the rows drawn", () => {
    // 50 titles that are the query itself score 1: no lyric can rank among them.
    const list = [...values, ...Array.from({ length: 50 }, () => "gloire")];
    const scorer = new RankingScorer(list, "gloire", 50);
    expect(scorer.run(() => true)).toBe(true);
    const matching = values.filter((v) => paletteScore(v, "gloire") > 0).length;
    expect(scorer.scores.filter((s) => s === UNRANKED_MATCH)).toHaveLength(matching);
  });

  it("bounds the exact score from above, and finds the values that score 0 for a missing character", () => {
    const cases: [string, string][] = [
      ["gloire", "gloire"],
      ["Gloire à toi", "gloire"],
      ["à toi la gloire", "gloire"],
      ["ab", "ba"],
      ["a-b_c/d.e#f", "abcdef"],
      ["İstanbul", "istanbul"],
      ["x", "xyz"],
      ...values.slice(0, 200).map((v, i): [string, string] => [v, queries[i % queries.length]]),
    ];
    for (const [value, search] of cases) {
      const bound = paletteScoreBound(value, search);
      const exact = paletteScore(value, search);
      if (searchCharsAbsent(value, search)) expect(exact).toBe(0);
      if (bound === null) continue;
      expect(exact).toBeGreaterThan(0);
      expect(bound).toBeGreaterThanOrEqual(exact);
    }
    expect(paletteScoreBound("ab", "ba")).toBeNull();
    expect(paletteScoreBound("x", "xyz")).toBeNull();
  });
});
