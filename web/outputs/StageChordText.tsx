// The stage display's current text for the band: each chord above the syllable it is played on,
// moved by the song's transpose and lowered by its capo, and the key they read it in; in the
// stage's language choice. Loaded only when a stage display shows chords, so the other output
// pages never carry the transposer.
import { useMemo, useRef } from "react";
import { musicLabel, playedChords, songKey } from "../music/songMusic";
import type { LanguageChoice, Slide, SlideChord, SongMusic } from "../sync/liveState";
import { SecondLanguageLine } from "./SecondLanguageLine";
import { lineDirection, stageChordView } from "./stageChordView";
import {
  STAGE_CHORD_ROW_LINE_HEIGHT,
  STAGE_CHORD_SIZE_EM,
  STAGE_CHORDED_LINE_HEIGHT,
  STAGE_TEXT_LINE_HEIGHT,
  secondLanguageFitLineHeight,
} from "./stageTextFit";
import { currentAreaStyle } from "./stageCurrentArea";
import { useStageTextSize } from "./useStageTextSize";

const CHORD_COLOUR = "#fcbb00";
// A zero-width space keeps an empty lyric part one line tall without taking any width.
const EMPTY_PART = "\u200b";

type Part = { chord: string | undefined; text: string };

/** The line cut where chords sit: the text before the first chord has none above it. */
function partsOf(line: string, chords: readonly SlideChord[]): Part[] {
  const parts: Part[] = [];
  const first = chords[0]?.at ?? line.length;
  if (first > 0 || !chords.length) parts.push({ chord: undefined, text: line.slice(0, first) });
  chords.forEach((c, i) => {
    const end = chords[i + 1]?.at ?? line.length;
    parts.push({ chord: c.chord, text: line.slice(c.at, end) });
  });
  return parts;
}

/** The parts cut again after each space, so a long line wraps between words, never inside one. */
function wordsOf(line: string, chords: readonly SlideChord[]): Part[] {
  return partsOf(line, chords).flatMap(({ chord, text }) => {
    const words = text.match(/\S*\s*/g)?.filter((w) => w !== "") ?? [];
    if (!words.length) return [{ chord, text }];
    return words.map((word, i) => ({ chord: i === 0 ? chord : undefined, text: word }));
  });
}

export default function StageChordText({
  slide,
  language,
  music,
}: {
  /** The slide as the control room sent it, both languages and the first's chords. */
  slide: Slide;
  language: LanguageChoice;
  music: SongMusic | undefined;
}) {
  const area = useRef<HTMLDivElement>(null);
  const block = useRef<HTMLDivElement>(null);
  const view = useMemo(() => stageChordView(slide, language), [slide, language]);
  // The key is the song's, read from the chords as written whichever language shows them.
  const firstChord = slide.text.chords?.[0]?.chord;
  const chords = useMemo(
    () => playedChords(view.chords, music, songKey(music, firstChord)),
    [view, music, firstChord],
  );
  const label = musicLabel(music, firstChord);
  const { lines, second } = view;
  const size = useStageTextSize(
    area,
    block,
    [...lines, ...second],
    secondLanguageFitLineHeight(lines.length, second.length, STAGE_CHORDED_LINE_HEIGHT),
    chords.map((c) => c.chord).join(" "),
  );
  return (
    <div ref={area} data-stage-current="" data-stage-chords="" style={currentAreaStyle}>
      {label && (
        <div
          data-stage-key=""
          style={{
            position: "absolute",
            top: "0.4vw",
            right: 0,
            fontSize: "1.6vw",
            fontWeight: 700,
            color: CHORD_COLOUR,
          }}
        >
          {`Tonalité ${label}`}
        </div>
      )}
      <div ref={block} data-size={size} style={{ flex: "none", fontWeight: 600, color: "#fff" }}>
        {lines.map((line, i) => (
          <div
            key={i}
            data-stage-line=""
            data-line-em={STAGE_CHORDED_LINE_HEIGHT}
            // The words are boxes of their own: a Hebrew or Arabic line sets them right to left.
            dir={lineDirection(line)}
            style={{ display: "flex", flexWrap: "wrap", justifyContent: "center" }}
          >
            {wordsOf(
              line,
              chords.filter((c) => c.line === i),
            ).map((part, j) => (
              <span key={j} style={{ display: "inline-flex", flexDirection: "column" }}>
                <span
                  data-chord={part.chord === undefined ? undefined : ""}
                  style={{
                    fontSize: `${STAGE_CHORD_SIZE_EM}em`,
                    lineHeight: STAGE_CHORD_ROW_LINE_HEIGHT,
                    height: `${STAGE_CHORD_ROW_LINE_HEIGHT}em`,
                    color: CHORD_COLOUR,
                    fontWeight: 700,
                    whiteSpace: "pre",
                    paddingInlineEnd: part.chord ? "0.35em" : 0,
                  }}
                >
                  {/* A chord name reads left to right over a right-to-left line too. */}
                  {part.chord && <bdi dir="ltr">{part.chord}</bdi>}
                </span>
                <span
                  data-lyric=""
                  style={{ lineHeight: STAGE_TEXT_LINE_HEIGHT, whiteSpace: "pre" }}
                >
                  {part.text || EMPTY_PART}
                </span>
              </span>
            ))}
          </div>
        ))}
        {second.map((line, i) => (
          <SecondLanguageLine key={`second-${i}`} line={line} first={i === 0} />
        ))}
      </div>
    </div>
  );
}
