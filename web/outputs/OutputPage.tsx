// An output page: what a projector, a browser source, a video mixer or a stage monitor opens.
import { lazy, Suspense, useMemo } from "react";
import { stateInLanguage } from "../sync/outputLanguage";
import type { OutputKind } from "../sync/page/rooms";
import { useLiveSubscription } from "../sync/useLiveSubscription";
import { useNow } from "../sync/useNow";
import { MainComposition } from "../render/MainComposition";
import { StageWindow } from "../render/StageWindow";
import { StreamComposition } from "../render/StreamComposition";
import { DenialPage } from "./DenialPage";
import { outputKindInfo, outputTitle } from "./outputKinds";
import { usePageChrome } from "./usePageChrome";
import "./outputPage.css";

// The stage display is its own chunk: projectors and browser sources never load it.
const StageDisplay = lazy(() =>
  import("./StageDisplay").then((m) => ({ default: m.StageDisplay })),
);

/** `?chords=1` on a stage display's address: the band's screen, with chords. */
function chordsWanted(): boolean {
  return new URLSearchParams(window.location.search).get("chords") === "1";
}

export default function OutputPage({ kind }: { kind: OutputKind }) {
  const { transparent, tickMs } = outputKindInfo[kind];
  const { state: record, status } = useLiveSubscription("output");
  const state = useMemo(() => stateInLanguage(record, kind), [record, kind]);
  const now = useNow(tickMs);
  const denied = status === "denied";
  usePageChrome(outputTitle(kind), transparent, !denied);

  if (denied) return <DenialPage />;
  if (kind === "stage")
    return (
      <Suspense fallback={<div style={{ position: "fixed", inset: 0, background: "#000" }} />}>
        <StageDisplay record={record} now={now} status={status} chords={chordsWanted()} />
      </Suspense>
    );
  return (
    <StageWindow transparent={transparent}>
      {kind === "main" ? (
        <MainComposition state={state} now={now} />
      ) : (
        <StreamComposition
          state={state}
          now={now}
          chroma={kind === "chroma"}
          forceLowerThird={kind === "lower-third"}
        />
      )}
    </StageWindow>
  );
}
