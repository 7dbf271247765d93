// The centre column: the item editor, the Bible module or the media panel, by the store's tab.
import { lazy, Suspense } from "react";
import { ItemEditor } from "../editor/ItemEditor";
import { useControlStore } from "../store/useControlStore";

const BiblePanel = lazy(() => import("../bible/panel/BiblePanel"));
const MediaPanel = lazy(() => import("../media/MediaPanel"));

export function CentrePanel() {
  const tab = useControlStore((s) => s.tab);
  return (
    <section aria-label="Panneau central" className="min-h-0 min-w-0" data-tab={tab}>
      <Suspense fallback={null}>
        {tab === "slides" && <ItemEditor />}
        {tab === "bible" && <BiblePanel />}
        {tab === "media" && <MediaPanel />}
      </Suspense>
    </section>
  );
}
