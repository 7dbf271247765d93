// A still picture of one slide: its own background (else the fallback) and its text at time 0,
// so a countdown shows its full duration.
import { memo } from "react";
import { BackgroundView } from "../../render/BackgroundView";
import { SlideView } from "../../render/SlideView";
import { StagePreview } from "../../render/StagePreview";
import type { Background, Slide } from "../../sync/liveState";

export const SlideThumb = memo(function SlideThumb({
  slide,
  fallback,
  rounded = false,
  scale,
}: {
  slide: Slide;
  fallback: Background;
  rounded?: boolean;
  /** Known from the layout (a grid of equal cards); measured from the box otherwise. */
  scale?: number;
}) {
  return (
    <StagePreview rounded={rounded} scale={scale}>
      {/* A picture slide covers its background with its own black stage. */}
      {slide.kind !== "media" && <BackgroundView bg={slide.background ?? fallback} still />}
      <SlideView slide={slide} now={0} programAt={0} still />
    </StagePreview>
  );
});
