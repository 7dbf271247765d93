// The "Bible" tab: a reference opened in one or two versions, sent to the programme or on air;
// keyword search over every installed version; themed references. Its own state (the box, the
// applied reference, the view, the query, grouping) starts afresh each time the tab opens.
import { useState } from "react";
import { INITIAL_REFERENCE } from "./biblePanelModel";
import { BibleTopBar, type BibleView } from "./BibleTopBar";
import { PassageView } from "./PassageView";
import { SearchView } from "./SearchView";
import { ThemesView } from "./ThemesView";

export default function BiblePanel() {
  const [draft, setDraft] = useState(INITIAL_REFERENCE);
  const [applied, setApplied] = useState(INITIAL_REFERENCE);
  const [view, setView] = useState<BibleView>("passage");
  const [query, setQuery] = useState("");
  const [grouped, setGrouped] = useState(false);

  const apply = (reference: string) => {
    setDraft(reference);
    setApplied(reference);
    setView("passage");
  };

  return (
    <div aria-label="Module Bible" className="glass flex h-full min-h-0 flex-col overflow-hidden">
      <BibleTopBar
        draft={draft}
        onDraft={setDraft}
        onOpen={() => apply(draft)}
        view={view}
        onView={setView}
        grouped={grouped}
        onGrouped={setGrouped}
      />
      <div className="min-h-0 flex-1 overflow-y-auto p-4">
        {view === "passage" && <PassageView applied={applied} grouped={grouped} onApply={apply} />}
        {view === "search" && <SearchView query={query} onQuery={setQuery} onApply={apply} />}
        {view === "themes" && <ThemesView onApply={apply} />}
      </div>
    </div>
  );
}
