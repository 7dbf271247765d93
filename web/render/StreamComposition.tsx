// The streaming picture: the slide as a lower third or as full text, over transparency or
// over chroma green; never a background.
import { useMemo } from "react";
import type { LiveState } from "../sync/liveState";
import { slideClock } from "./countdown";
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
    return lowerThirdMode ? (
      <LowerThird slide={program} chroma={chroma} />
    ) : (
      <SlideView slide={program} now={slideNow} programAt={programAt} />
    );
  }, [program, lowerThirdMode, chroma, slideNow, programAt]);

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
