// The streaming picture: the slide as a lower third or as full text, over transparency or
// over chroma green; never a background.
import { useMemo } from "react";
import type { LiveState } from "../sync/liveState";
import { slideClock } from "./countdown";
import { CREDIT_BOTTOM_UNDER_BANNER, CreditLine } from "./CreditLine";
import { fill } from "./layers";
import { LowerThird } from "./LowerThird";
import { SlideView } from "./SlideView";
import { TransitionLayer } from "./TransitionLayer";

export const CHROMA_GREEN = "#00ff00";

export function StreamComposition({
  state,
  now,
  chroma = false,
  forceLowerThird = false,
}: {
  state: LiveState;
  now: number;
  chroma?: boolean;
  forceLowerThird?: boolean;
}) {
  const lowerThirdMode = forceLowerThird || state.dualLook;
  // Blackout, logo and clear take the text off at once.
  const program = state.blackout || state.logo ? null : state.program;
  const { programAt } = state;
  const slideNow = slideClock(program, now);
  const content = useMemo(() => {
    if (!program) return null;
    // The stream's banner has its credits in the margin below it; a keyed lower third or chroma
    // picture is a graphic for another mixer, and stays the banner alone.
    const credit = !chroma && !forceLowerThird && program.credit;
    return lowerThirdMode ? (
      <>
        <LowerThird slide={program} chroma={chroma} />
        {credit && <CreditLine text={credit} bottom={CREDIT_BOTTOM_UNDER_BANNER} />}
      </>
    ) : (
      // The projector plays a video's sound: heard once, not again from the stream's source.
      <SlideView slide={program} now={slideNow} programAt={programAt} muted />
    );
  }, [program, lowerThirdMode, chroma, forceLowerThird, slideNow, programAt]);

  return (
    <div
      data-composition="stream"
      style={{ ...fill, overflow: "hidden", background: chroma ? CHROMA_GREEN : "transparent" }}
    >
      {program && (
        <TransitionLayer
          layerKey={`${program.id}-${lowerThirdMode ? "lt" : "full"}`}
          transition={lowerThirdMode ? "slide" : state.transition}
        >
          {content}
        </TransitionLayer>
      )}
    </div>
  );
}
