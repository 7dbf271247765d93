// One slide on the stage, laid out by its kind.
import type { Slide } from "../sync/liveState";
import { AnnouncementView } from "./AnnouncementView";
import { CountdownView } from "./CountdownView";
import { fitFontSize, SONG_LINE_HEIGHT } from "./fitText";
import { centredColumn } from "./layers";
import { ScriptureView } from "./ScriptureView";
import { DISPLAY_FONT, SEMIBOLD, stageTextShadow } from "./typography";

/** The song text area: the stage less 140 on each side and a margin above and below. */
const SONG_WIDTH = 1600;
const SONG_HEIGHT = 820;
const SONG_SIDE = 140;

function SongView({ slide }: { slide: Slide }) {
  const size = fitFontSize(slide.text.lines, SONG_WIDTH, SONG_HEIGHT);
  return (
    <div
      data-slide-kind={slide.kind}
      style={{
        ...centredColumn,
        padding: `0 ${SONG_SIDE}px`,
        textAlign: "center",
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
    </div>
  );
}

export function SlideView({
  slide,
  now,
  programAt,
}: {
  slide: Slide;
  now: number;
  programAt: number;
}) {
  switch (slide.kind) {
    case "countdown":
      return <CountdownView slide={slide} now={now} programAt={programAt} />;
    case "announcement":
      return <AnnouncementView slide={slide} />;
    case "scripture":
      return <ScriptureView slide={slide} />;
    default:
      return <SongView slide={slide} />;
  }
}
