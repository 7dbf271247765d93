// The palette scores of many entries for the typed text. A few hundred are scored at once; more
// (a library of thousands of songs) are scored in short slices between frames, so typing and the
// room's keys never wait for them; the previous scores stand in until the new ones are complete.
// Sliced scores are exact for the entries that can rank among the first `keep`; the others that
// match are given UNRANKED_MATCH.
import { useEffect, useMemo, useState } from "react";
import { paletteScore } from "./paletteScore";
import { RankingScorer } from "./rankingScorer";

/** Entries scored within the keystroke; past this the work is sliced. */
export const SYNC_SCORED_ENTRIES = 300;
/** One slice of scoring, leaving the rest of the frame to the page. */
const SLICE_MS = 6;

export type EntryScores = {
  /** The text these scores are for; "" for none yet. */
  search: string;
  values: readonly string[];
  scores: readonly number[];
};

const noScores: EntryScores = { search: "", values: [], scores: [] };

/** `scores` for `search` over `values`, and whether newer ones are still being computed. */
export function useEntryScores(
  values: readonly string[],
  search: string,
  keep: number,
): { scores: readonly number[]; pending: boolean } {
  const sliced = values.length > SYNC_SCORED_ENTRIES;
  const direct = useMemo(
    () => (sliced || search === "" ? null : values.map((v) => paletteScore(v, search))),
    [sliced, values, search],
  );
  const [done, setDone] = useState<EntryScores>(noScores);

  useEffect(() => {
    if (!sliced || search === "") return;
    const scorer = new RankingScorer(values, search, keep);
    let cancelled = false;
    const channel = new MessageChannel();
    const slice = () => {
      if (cancelled) return;
      const end = performance.now() + SLICE_MS;
      if (scorer.run(() => performance.now() < end))
        setDone({ search, values, scores: scorer.scores });
      else channel.port2.postMessage(null);
    };
    channel.port1.onmessage = slice;
    slice();
    return () => {
      cancelled = true;
      channel.port1.close();
    };
  }, [sliced, values, search, keep]);

  if (direct) return { scores: direct, pending: false };
  if (search === "") return { scores: [], pending: false };
  const current = done.values === values;
  return { scores: current ? done.scores : [], pending: !(current && done.search === search) };
}
