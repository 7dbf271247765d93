// An output page: what a projector, a browser source, a video mixer or a stage monitor opens.
import type { OutputKind } from "../sync/page/rooms";
import { useLiveSubscription } from "../sync/useLiveSubscription";
import { useNow } from "../sync/useNow";
import { MainComposition } from "../render/MainComposition";
import { StageWindow } from "../render/StageWindow";
import { StreamComposition } from "../render/StreamComposition";
import { DenialPage } from "./DenialPage";
import { outputKindInfo, outputTitle } from "./outputKinds";
import { StageDisplay } from "./StageDisplay";
import { usePageChrome } from "./usePageChrome";
import "./outputPage.css";

export default function OutputPage({ kind }: { kind: OutputKind }) {
  const { transparent, tickMs } = outputKindInfo[kind];
  const { state, status } = useLiveSubscription("output");
  const now = useNow(tickMs);
  const denied = status === "denied";
  usePageChrome(outputTitle(kind), transparent, !denied);

  if (denied) return <DenialPage />;
  if (kind === "stage") return <StageDisplay state={state} now={now} status={status} />;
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
