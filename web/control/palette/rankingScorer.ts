// Scores for the palette's ranking of a long list, done in slices: the entries that can reach the
// `keep` rows drawn get their exact score; the others that match are only marked as matching.
// With a library of thousands of songs most entries match a few typed letters somewhere in their
// lyrics: a cheap upper bound of each score orders the exact scoring, best first, and once `keep`
// exact scores stand above every remaining bound the rest cannot be drawn and are not scored.
import { paletteScore, paletteScoreBound, searchCharsAbsent } from "./paletteScore";

/** A score above 0 and below any exact one: a match ranked past the rows drawn. */
export const UNRANKED_MATCH = Number.MIN_VALUE;

export class RankingScorer {
  readonly scores: number[];
  private readonly bounds: number[];
  /** Entries still to score exactly, by bound descending once every bound is known. */
  private order: number[] = [];
  private bounded = 0;
  private ranked = 0;
  /** The best exact scores so far, ascending; at most `keep`. */
  private readonly best: number[] = [];

  constructor(
    private readonly values: readonly string[],
    private readonly search: string,
    private readonly keep: number,
  ) {
    this.scores = new Array<number>(values.length).fill(0);
    this.bounds = new Array<number>(values.length).fill(0);
  }

  /** Works while `hasTime` says so; true once every score is known. */
  run(hasTime: () => boolean): boolean {
    const { values, search, bounds } = this;
    while (this.bounded < values.length) {
      if (!hasTime()) return false;
      const i = this.bounded++;
      // A value missing one of the typed characters scores 0; one with no cheap bound is scored.
      if (searchCharsAbsent(values[i], search)) continue;
      bounds[i] = paletteScoreBound(values[i], search) ?? Infinity;
      this.order.push(i);
      if (this.bounded === values.length) this.order.sort((a, b) => bounds[b] - bounds[a] || a - b);
    }
    const { order, best, keep, scores } = this;
    while (this.ranked < order.length) {
      const i = order[this.ranked];
      if (best.length === keep && bounds[i] < best[0]) {
        // Every later bound is lower still: none of them reaches the rows drawn.
        for (; this.ranked < order.length; this.ranked++)
          scores[order[this.ranked]] = UNRANKED_MATCH;
        return true;
      }
      if (!hasTime()) return false;
      this.ranked++;
      scores[i] = paletteScore(values[i], search);
      this.remember(scores[i]);
    }
    return true;
  }

  private remember(score: number): void {
    const { best, keep } = this;
    if (keep === 0 || score <= 0) return;
    if (best.length === keep) {
      if (score <= best[0]) return;
      best.shift();
    }
    let i = best.length;
    while (i > 0 && best[i - 1] > score) i--;
    best.splice(i, 0, score);
  }
}
