// The projector's picture: background, slide or logo, and the blackout veil.
import { memo, useMemo } from "react";
import type { Background, LiveState } from "../sync/liveState";
import { sameBackground } from "../sync/liveState";
import { BackgroundView } from "./BackgroundView";
import { BlackoutVeil } from "./BlackoutVeil";
import { slideClock } from "./countdown";
import { fill } from "./layers";
import { LogoScreen } from "./LogoScreen";
import { SlideView } from "./SlideView";
import { TransitionLayer } from "./TransitionLayer";
import { usePreloadedPicture } from "./usePreloadedPicture";

const Backdrop = memo(
  function Backdrop({ bg, still }: { bg: Background; still: boolean }) {
    return <BackgroundView bg={bg} still={still} />;
  },
  (a, b) => a.still === b.still && sameBackground(a.bg, b.bg),
);

export function MainComposition({
  state,
  now,
  still = false,
}: {
  state: LiveState;
  now: number;
  still?: boolean;
}) {
  const bg = state.program?.background ?? state.background;
  const bgKey = JSON.stringify(bg);
  const backdrop = useMemo(() => <Backdrop bg={bg} still={still} />, [bg, still]);

  const { program, programAt, logo, brand } = state;
  usePreloadedPicture(still ? null : state.next);
  const slideNow = slideClock(program, now);
  const slide = useMemo(
    () =>
      program && <SlideView slide={program} now={slideNow} programAt={programAt} still={still} />,
    [program, slideNow, programAt, still],
  );
  const logoScreen = useMemo(() => <LogoScreen brand={brand} />, [brand]);

  return (
    <div data-composition="main" style={{ ...fill, background: "#000", overflow: "hidden" }}>
      <TransitionLayer layerKey={bgKey} transition="fade">
        {backdrop}
      </TransitionLayer>
      {logo ? (
        <TransitionLayer layerKey="logo" transition="zoom">
          {logoScreen}
        </TransitionLayer>
      ) : (
        program && (
          <TransitionLayer layerKey={program.id} transition={state.transition}>
            {slide}
          </TransitionLayer>
        )
      )}
      <BlackoutVeil on={state.blackout} />
    </div>
  );
}
