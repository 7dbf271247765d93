// The "Recherche" view: every installed version searched on each keystroke, matches marked.
import { Search } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import type { BibleVersion } from "../bibleVersion";
import { useControlStore } from "../../store/useControlStore";
import { highlightMatches } from "../highlightMatches";
import {
  hitReference,
  searchAll,
  searchFirst,
  type SearchHit,
  type SearchResult,
} from "./biblePanelModel";

type Props = {
  query: string;
  onQuery: (query: string) => void;
  onApply: (reference: string) => void;
};

function Hit({
  hit,
  query,
  onApply,
}: {
  hit: SearchHit;
  query: string;
  onApply: Props["onApply"];
}) {
  const reference = hitReference(hit);
  return (
    // Rows out of view are not laid out: most of 180 hits are below the fold.
    <li className="[contain-intrinsic-size:auto_72px] [content-visibility:auto]">
      <button
        type="button"
        data-hit={`${reference} · ${hit.code}`}
        onClick={() => onApply(reference)}
        className="block w-full cursor-pointer rounded-xl px-3 py-2.5 text-left transition-colors hover:bg-white/[0.05]"
      >
        <span className="mb-0.5 block text-xs">
          <span className="font-semibold text-sec-scripture">{reference}</span>
          <span className="text-[#7b849a]"> · {hit.code}</span>
        </span>
        <span className="block text-sm leading-relaxed text-[#c9cfdb]">
          {highlightMatches(hit.text, query).map((run, i) =>
            run.hit ? (
              <mark key={i} className="rounded-sm bg-accent/35 px-px text-white">
                {run.text}
              </mark>
            ) : (
              <span key={i}>{run.text}</span>
            ),
          )}
        </span>
      </button>
    </li>
  );
}

// Hits found and drawn with the keystroke: a screenful, the top of the whole list. The whole list
// is searched once that screen is painted, unless another keystroke came first.
const FIRST_HITS = 12;

type WholeList = { bibles: readonly BibleVersion[]; query: string; result: SearchResult };

function useWholeList(bibles: readonly BibleVersion[], query: string): WholeList | undefined {
  const [whole, setWhole] = useState<WholeList>();
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    // A task posted from the next frame's callback runs once that frame is painted.
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => setWhole({ bibles, query, result: searchAll(bibles, query) }));
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [bibles, query]);
  return whole?.bibles === bibles && whole.query === query ? whole : undefined;
}

export function SearchView({ query, onQuery, onApply }: Props) {
  const bibles = useControlStore((s) => s.bibles);
  // Searched again on every keystroke, without debounce: the cap per version bounds the work.
  const first = useMemo(() => searchFirst(bibles, query, FIRST_HITS), [bibles, query]);
  const result = useWholeList(bibles, query)?.result ?? first;

  return (
    <div className="flex flex-col gap-3">
      <div className="relative">
        <Search
          size={16}
          aria-hidden
          className="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-[#7b849a]"
        />
        <input
          // The view opens for typing.
          autoFocus
          type="search"
          aria-label="Rechercher dans les Bibles"
          className="input pl-9"
          placeholder="Mots-clés dans toutes les versions installées (ex. paix cœur, shepherd)"
          value={query}
          onChange={(event) => onQuery(event.target.value)}
        />
      </div>
      {"message" in result ? (
        <p className="px-1 text-sm text-[#7b849a]">{result.message}</p>
      ) : (
        <ul aria-label="Versets trouvés" data-hits={result.hits.length} className="flex flex-col">
          {result.hits.map((hit) => (
            <Hit
              key={`${hit.code} ${hit.bookId} ${hit.chapter}:${hit.verse}`}
              hit={hit}
              query={query}
              onApply={onApply}
            />
          ))}
        </ul>
      )}
    </div>
  );
}
