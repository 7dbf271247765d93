// The Bible tab's top bar: the reference form, the versions, the layout and grouping switches
// and the view switch.
import { BookOpen } from "lucide-react";
import type { DualLayout } from "../../../sync/liveState";
import { useControlStore } from "../../store/useControlStore";
import { primaryVersion, secondaryVersion } from "./biblePanelModel";
import { SegmentedSwitch } from "./SegmentedSwitch";

export type BibleView = "passage" | "search" | "themes";

const views = [
  { value: "passage", label: "Passage" },
  { value: "search", label: "Recherche" },
  { value: "themes", label: "Thèmes" },
] as const;

const layouts = [
  { value: "split", label: "Côte à côte" },
  { value: "stacked", label: "Superposé" },
] as const;

type Props = {
  draft: string;
  onDraft: (text: string) => void;
  onOpen: () => void;
  view: BibleView;
  onView: (view: BibleView) => void;
  grouped: boolean;
  onGrouped: (grouped: boolean) => void;
};

function VersionSelectors() {
  const bibles = useControlStore((s) => s.bibles);
  const prefs = useControlStore((s) => s.biblePrefs);
  const setPrefs = useControlStore((s) => s.setBiblePrefs);
  const primary = primaryVersion(bibles, prefs);
  const secondary = secondaryVersion(bibles, prefs);
  return (
    <>
      <label className="flex min-w-0 items-center gap-2 text-sm text-[#9aa3b5]">
        <span className="shrink-0">Version</span>
        <select
          aria-label="Version"
          className="input w-auto max-w-44 min-w-0 py-1.5 2xl:max-w-72"
          value={primary?.code ?? ""}
          disabled={!primary}
          onChange={(event) => setPrefs({ primary: event.target.value })}
        >
          {bibles.map((b) => (
            <option key={b.code} value={b.code}>
              {b.code} — {b.name}
            </option>
          ))}
        </select>
      </label>
      <label className="flex min-w-0 items-center gap-2 text-sm text-[#9aa3b5]">
        <span className="shrink-0">+ comparer avec</span>
        <select
          aria-label="+ comparer avec"
          className="input w-auto max-w-44 min-w-0 py-1.5 2xl:max-w-72"
          value={secondary?.code ?? ""}
          onChange={(event) => setPrefs({ secondary: event.target.value || null })}
        >
          <option value="">Aucune</option>
          {bibles
            .filter((b) => b.code !== primary?.code)
            .map((b) => (
              <option key={b.code} value={b.code}>
                {b.code} — {b.name}
              </option>
            ))}
        </select>
      </label>
      {secondary && (
        <SegmentedSwitch<DualLayout>
          label="Disposition des deux versions"
          options={layouts}
          value={prefs.layout}
          onChange={(layout) => setPrefs({ layout })}
        />
      )}
    </>
  );
}

export function BibleTopBar({ draft, onDraft, onOpen, view, onView, grouped, onGrouped }: Props) {
  return (
    <div className="flex flex-col gap-2.5 border-b border-white/8 p-3">
      <div className="flex flex-wrap items-center gap-2.5">
        <form
          className="flex min-w-[240px] flex-1 items-center gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            onOpen();
          }}
        >
          <div className="relative min-w-0 flex-1">
            <BookOpen
              size={16}
              aria-hidden
              className="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-sec-scripture"
            />
            <input
              className="input pl-9"
              aria-label="Référence biblique"
              placeholder="Jn 3:16-18 · Psaumes 23 · 1 Co 13:4-7"
              value={draft}
              onChange={(event) => onDraft(event.target.value)}
            />
          </div>
          <button type="submit" className="btn-primary">
            Ouvrir
          </button>
        </form>
        <SegmentedSwitch label="Vue" options={views} value={view} onChange={onView} />
      </div>
      <div className="flex flex-wrap items-center gap-x-3 gap-y-2">
        <VersionSelectors />
        <button
          type="button"
          role="switch"
          aria-checked={grouped}
          title="Regrouper les versets courts sur une même diapositive"
          onClick={() => onGrouped(!grouped)}
          className={`btn-soft py-1.5 ${grouped ? "border-accent/60 text-white" : ""}`}
        >
          {grouped ? "Versets groupés" : "1 verset / diapo"}
        </button>
      </div>
    </div>
  );
}
