// The "Thèmes" view: the themed references with their first verse in the primary version.
import { useMemo } from "react";
import { useControlStore } from "../../store/useControlStore";
import { primaryVersion, themeCards } from "./biblePanelModel";

export function ThemesView({ onApply }: { onApply: (reference: string) => void }) {
  const bibles = useControlStore((s) => s.bibles);
  const prefs = useControlStore((s) => s.biblePrefs);
  const primary = primaryVersion(bibles, prefs);
  const cards = useMemo(() => themeCards(primary, bibles), [primary, bibles]);
  return (
    <div className="grid grid-cols-[repeat(auto-fill,minmax(260px,1fr))] gap-3">
      {cards.map(({ theme, references }) => (
        <section
          key={theme}
          aria-label={theme}
          className="rounded-xl border border-white/8 bg-white/[0.03] p-3"
        >
          <h3 className="mb-2 px-1 font-display text-[15px] font-semibold text-white">{theme}</h3>
          <ul className="flex flex-col">
            {references.map((ref) => (
              <li key={ref.text}>
                <button
                  type="button"
                  onClick={() => onApply(ref.text)}
                  className="block w-full cursor-pointer rounded-lg px-2 py-1.5 text-left transition-colors hover:bg-white/[0.05]"
                >
                  <span className="block text-xs font-semibold text-sec-scripture">
                    {ref.label}
                  </span>
                  <span className="block truncate text-[13px] text-[#9aa3b5]">
                    {ref.firstVerse}
                  </span>
                </button>
              </li>
            ))}
          </ul>
        </section>
      ))}
    </div>
  );
}
