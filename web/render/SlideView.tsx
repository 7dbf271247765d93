// One slide on the stage, laid out by its kind.
import type { Slide } from "../sync/liveState";
import { AnnouncementView } from "./AnnouncementView";
import { CountdownView } from "./CountdownView";
import { CreditLine } from "./CreditLine";
import { SONG_LINE_HEIGHT } from "./fitText";
import { MediaSlideView } from "./MediaSlideView";
import { ScriptureView } from "./ScriptureView";
import { songTextFit, textLayout } from "./textLayout";
import { DISPLAY_FONT, SEMIBOLD, stageTextShadow } from "./typography";

/** A second language under the first, a little smaller and dimmer, as a scripture's second version. */
const SECOND_LANGUAGE_SCALE = 0.8;
const SECOND_LANGUAGE_GAP_EM = 0.5;

function SongView({ slide }: { slide: Slide }) {
  const second = slide.secondary?.lines.length ? slide.secondary.lines : [];
  // Both languages share the area: the first at the fitted size, the second a little smaller.
  const { size, side } = songTextFit(
    second.length ? [...slide.text.lines, ...second] : slide.text.lines,
    slide.style,
  );
  return (
    <div
      data-slide-kind={slide.kind}
      style={{
        ...textLayout(slide.style).box,
        padding: `0 ${side}px`,
        fontFamily: DISPLAY_FONT,
        fontWeight: SEMIBOLD,
        letterSpacing: "-0.01em",
        fontSize: size,
        lineHeight: SONG_LINE_HEIGHT,
        textShadow: stageTextShadow,
      }}
    >
      {slide.text.lines.map((line, i) => (
        <div key={i}>{line}</div>
      ))}
      {second.length > 0 && (
        <div
          data-second-language=""
          style={{
            marginTop: `${SECOND_LANGUAGE_GAP_EM}em`,
            fontSize: `${SECOND_LANGUAGE_SCALE}em`,
            fontStyle: "italic",
            opacity: 0.82,
          }}
        >
          {second.map((line, i) => (
            <div key={i}>{line}</div>
          ))}
        </div>
      )}
    </div>
  );
}

export function SlideView({
  slide,
  now,
  programAt,
  still,
  muted,
}: {
  slide: Slide;
  now: number;
  programAt: number;
  /** A picture of the slide: a video slide does not play. */
  still?: boolean;
  /** A video slide plays without its sound. */
  muted?: boolean;
}) {
  const view =
    slide.kind === "media" ? (
      slide.media ? (
        <MediaSlideView media={slide.media} still={still} muted={muted} />
      ) : null
    ) : slide.kind === "countdown" ? (
      <CountdownView slide={slide} now={now} programAt={programAt} />
    ) : slide.kind === "announcement" ? (
      <AnnouncementView slide={slide} />
    ) : slide.kind === "scripture" ? (
      <ScriptureView slide={slide} />
    ) : (
      <SongView slide={slide} />
    );
  return (
    <>
      {view}
      {slide.credit && <CreditLine text={slide.credit} />}
    </>
  );
}
