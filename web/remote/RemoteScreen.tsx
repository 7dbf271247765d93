import { useEffect, useState } from "react";
import { MainComposition } from "../render/MainComposition";
import { StagePreview } from "../render/StagePreview";
import { currentAccessKey, currentRoomId, savedKeys } from "../sync/page/rooms";
import { stageTimerFigure } from "../render/speakerCountdown";
import { useLiveSubscription } from "../sync/useLiveSubscription";
import { useNow } from "../sync/useNow";
import { ItemButtons, TransportButtons, ScreenButtons } from "./LiveButtons";
import { PreviewBar } from "./PreviewBar";
import { RemoteBannerView } from "./RemoteBannerView";
import { RemoteHeader } from "./RemoteHeader";
import {
  canStep,
  connectionIndicator,
  headerName,
  isOnAir,
  itemTitle,
  liveSlidePosition,
  liveSongKey,
  offersServerChange,
  remoteBanner,
} from "./remoteView";
import { SlideList } from "./SlideList";
import { StageTab } from "./StageTab";
import { stageDisplayLink } from "./stageLink";
import { TabSwitch, type RemoteTab } from "./TabSwitch";
import "./remote.css";

const REMOTE_CLOCK_MS = 500;

type Props = {
  /** Inside the native app: opens the server address screen again. */
  onChangeServer?: () => void;
};

/** The remote itself: preview, stepping, screen switches, slide list and stage controls. */
export function RemoteScreen({ onChangeServer }: Props) {
  const { state, status, controlConnected, send } = useLiveSubscription("remote");
  const now = useNow(REMOTE_CLOCK_MS);
  // Since when the relay has not answered; the page counts from its own start.
  const [unreachableSince, setUnreachableSince] = useState<number | null>(() => Date.now());
  useEffect(() => {
    if (status === "online" || status === "denied") setUnreachableSince(null);
    else setUnreachableSince((since) => since ?? Date.now());
  }, [status]);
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
  const stepping = canStep(status, controlConnected);
  const offerServer = onChangeServer && offersServerChange(unreachableSince, now);
  const timerFigure = stageTimerFigure(state.stage, now);
  const { speakerLengthMs } = state.stage;
  const cued = state.preview?.cued;
  const cuedPosition =
    cued && "itemId" in cued && cued.itemId === state.item?.id ? cued.index : undefined;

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
        name={headerName(state)}
        title={itemTitle(state)}
        onAir={isOnAir(state)}
        connection={connectionIndicator(status, controlConnected)}
        onChangeServer={onChangeServer}
      />
      {banner && <RemoteBannerView banner={banner} />}
      {offerServer && (
        <RemoteBannerView banner="unreachable">
          <button type="button" className="btn-soft px-3 py-1.5" onClick={onChangeServer}>
            Changer de serveur
          </button>
        </RemoteBannerView>
      )}
      <div className="glass p-1.5" data-testid="remote-preview">
        <StagePreview>
          <MainComposition state={state} now={now} still />
        </StagePreview>
      </div>
      <TransportButtons
        disabled={!stepping}
        onPrev={() => send({ type: "prev" })}
        onNext={() => send({ type: "next" })}
      />
      {state.preview && (
        <PreviewBar
          preview={state.preview}
          disabled={!stepping}
          onSend={() => send({ type: "sendPreview" })}
        />
      )}
      <ItemButtons
        disabled={!stepping}
        onPrevItem={() => send({ type: "prevItem" })}
        onNextItem={() => send({ type: "nextItem" })}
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
          cuedPosition={cuedPosition}
          disabled={!stepping}
          onGoto={(index) => send({ type: "goto", index })}
        />
      ) : (
        <StageTab
          draft={draft}
          onDraftChange={setDraft}
          message={state.stage.message}
          timer={state.stage.timer}
          timerFigure={timerFigure.text}
          timerPhase={timerFigure.phase}
          speakerMinutes={speakerLengthMs ? speakerLengthMs / 60_000 : undefined}
          onSpeakerLength={(minutes) => send({ type: "speakerLength", minutes })}
          stageLink={stageLink}
          onMessage={(message) => send({ type: "stageMessage", message })}
          onTimer={(action) => send({ type: "timer", action })}
          songKey={liveSongKey(state)}
          onTranspose={(by) => send({ type: "transpose", by })}
        />
      )}
    </main>
  );
}
