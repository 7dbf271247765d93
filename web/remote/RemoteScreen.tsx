import { useState } from "react";
import { formatMinSec } from "../render/countdown";
import { MainComposition } from "../render/MainComposition";
import { StagePreview } from "../render/StagePreview";
import { currentAccessKey, currentRoomId, savedKeys } from "../shell/rooms";
import { timerElapsedMs } from "../sync/liveState";
import { useLiveSubscription } from "../sync/useLiveSubscription";
import { useNow } from "../sync/useNow";
import { TransportButtons, ScreenButtons } from "./LiveButtons";
import { RemoteBannerView } from "./RemoteBannerView";
import { RemoteHeader } from "./RemoteHeader";
import {
  connectionIndicator,
  isOnAir,
  itemTitle,
  liveSlidePosition,
  remoteBanner,
} from "./remoteView";
import { SlideList } from "./SlideList";
import { StageTab } from "./StageTab";
import { stageDisplayLink } from "./stageLink";
import { TabSwitch, type RemoteTab } from "./TabSwitch";
import "./remote.css";

const REMOTE_CLOCK_MS = 500;

/** The remote itself: preview, stepping, screen switches, slide list and stage controls. */
export function RemoteScreen() {
  const { state, status, controlConnected, send } = useLiveSubscription("remote");
  const now = useNow(REMOTE_CLOCK_MS);
  const [tab, setTab] = useState<RemoteTab>("slides");
  const [draft, setDraft] = useState("");
  // The room and key are fixed for the life of the page.
  const [stageLink] = useState(() =>
    stageDisplayLink({
      roomId: currentRoomId(),
      accessKey: currentAccessKey(),
      viewKey: savedKeys().view,
      search: window.location.search,
    }),
  );
  const banner = remoteBanner(status, controlConnected);
  const timerFigure = formatMinSec(Math.floor(timerElapsedMs(state.stage.timer, now) / 1000));

  return (
    <main
      className="mx-auto flex min-h-full w-full max-w-[36rem] flex-col gap-3 bg-page px-3 select-none"
      style={{
        paddingTop: "calc(12px + env(safe-area-inset-top))",
        paddingBottom: "max(12px, env(safe-area-inset-bottom))",
        paddingLeft: "max(12px, env(safe-area-inset-left))",
        paddingRight: "max(12px, env(safe-area-inset-right))",
      }}
    >
      <RemoteHeader
        title={itemTitle(state)}
        onAir={isOnAir(state)}
        connection={connectionIndicator(status, controlConnected)}
      />
      {banner && <RemoteBannerView banner={banner} />}
      <div className="glass p-1.5" data-testid="remote-preview">
        <StagePreview>
          <MainComposition state={state} now={now} still />
        </StagePreview>
      </div>
      <TransportButtons
        onPrev={() => send({ type: "prev" })}
        onNext={() => send({ type: "next" })}
      />
      <ScreenButtons
        blackout={state.blackout}
        logo={state.logo}
        onClear={() => send({ type: "clear" })}
        onBlackout={() => send({ type: "blackout" })}
        onLogo={() => send({ type: "logo" })}
      />
      <TabSwitch tab={tab} onChange={setTab} />
      {tab === "slides" ? (
        <SlideList
          item={state.item}
          livePosition={liveSlidePosition(state)}
          onGoto={(index) => send({ type: "goto", index })}
        />
      ) : (
        <StageTab
          draft={draft}
          onDraftChange={setDraft}
          message={state.stage.message}
          timer={state.stage.timer}
          timerFigure={timerFigure}
          stageLink={stageLink}
          onMessage={(message) => send({ type: "stageMessage", message })}
          onTimer={(action) => send({ type: "timer", action })}
        />
      )}
    </main>
  );
}
