// The stage monitor for musicians and speakers, laid out in fractions of the window width:
// status, current and next text, the stage timer, the clock and flash messages.
import { AnimatePresence, domAnimation, LazyMotion, m } from "framer-motion";
import { lazy, Suspense, useMemo, useRef, type CSSProperties } from "react";
import type { LiveState, StageTimer } from "../sync/liveState";
import { stateInLanguage } from "../sync/outputLanguage";
import { sectionColors, slideLabel } from "../sync/liveState";
import type { SyncStatus } from "../sync/syncClient";
import { DISPLAY_FONT } from "../render/typography";
import {
  stageClock,
  stageCurrentText,
  stageElapsed,
  stageNextSecondText,
  stageNextText,
  stageSecondLines,
} from "./stageDisplayText";
import { currentAreaStyle } from "./stageCurrentArea";
import { speakerCountdown, type SpeakerPhase } from "../render/speakerCountdown";
import { SecondLanguageLine } from "./SecondLanguageLine";
import { secondLanguageFitLineHeight, STAGE_TEXT_LINE_HEIGHT } from "./stageTextFit";
import { useStageTextSize } from "./useStageTextSize";

// The band's view, fetched the first time a stage display shows chords.
const StageChordText = lazy(() => import("./StageChordText"));

const GREEN = "#00d294";
const PALE_GREEN = "#5ee9b5";
const AMBER = "#fcbb00";
const white = (opacity: number) => `rgb(255 255 255 / ${opacity})`;

const badge: CSSProperties = {
  fontSize: "1.4vw",
  fontWeight: 700,
  padding: "0 12px",
  borderRadius: 4,
  lineHeight: 1.3,
};

function TopBar({ state, now, status }: { state: LiveState; now: number; status: SyncStatus }) {
  const { program, item, blackout, logo, stage } = state;
  return (
    <div
      data-stage-bar=""
      style={{
        display: "flex",
        justifyContent: "space-between",
        alignItems: "center",
        gap: "2vw",
        fontSize: "2vw",
      }}
    >
      <div style={{ display: "flex", alignItems: "center", gap: 16, minWidth: 0 }}>
        <span
          data-status={status}
          style={{
            width: "1vw",
            height: "1vw",
            borderRadius: "50%",
            flex: "none",
            background: status === "online" ? GREEN : AMBER,
          }}
        />
        {program && (
          <span
            data-section-chip=""
            style={{
              borderRadius: 9999,
              padding: "0.2vw 1vw",
              fontSize: "1.5vw",
              fontWeight: 600,
              background: sectionColors[program.section],
              whiteSpace: "nowrap",
            }}
          >
            {slideLabel(program)}
          </span>
        )}
        {item && (
          <span
            style={{
              fontSize: "1.6vw",
              color: white(0.5),
              overflow: "hidden",
              textOverflow: "ellipsis",
              whiteSpace: "nowrap",
            }}
          >
            {item.title}
          </span>
        )}
        {blackout && <span style={{ ...badge, background: "#fff", color: "#000" }}>NOIR</span>}
        {logo && <span style={{ ...badge, background: white(0.2), color: "#fff" }}>LOGO</span>}
      </div>
      <div
        style={{
          display: "flex",
          alignItems: "baseline",
          gap: "2.5vw",
          fontVariantNumeric: "tabular-nums",
          fontWeight: 600,
          whiteSpace: "nowrap",
        }}
      >
        {stage.speakerLengthMs ? (
          <SpeakerTimer timer={stage.timer} lengthMs={stage.speakerLengthMs} now={now} />
        ) : (
          <span
            data-stage-timer=""
            data-running={stage.timer.running}
            style={{ fontSize: "3vw", color: stage.timer.running ? PALE_GREEN : white(0.5) }}
          >
            {`⏱ ${stageElapsed(stage.timer, now)}`}
          </span>
        )}
        <span data-stage-clock="" style={{ fontSize: "3.6vw" }}>
          {stageClock(now)}
        </span>
      </div>
    </div>
  );
}

const SPEAKER_COLORS: Readonly<Record<SpeakerPhase, string>> = {
  normal: PALE_GREEN,
  warning: AMBER,
  overrun: "#ff5a5f",
};

/** The speaker's time left; a paused countdown is dimmed unless it is already over. */
function SpeakerTimer({
  timer,
  lengthMs,
  now,
}: {
  timer: StageTimer;
  lengthMs: number;
  now: number;
}) {
  const { phase, text } = speakerCountdown(timer, lengthMs, now);
  const dimmed = !timer.running && phase !== "overrun";
  return (
    <span
      data-stage-timer=""
      data-speaker-phase={phase}
      data-running={timer.running}
      style={{ fontSize: "3vw", color: SPEAKER_COLORS[phase], opacity: dimmed ? 0.6 : 1 }}
    >
      {`⏱ ${text}`}
    </span>
  );
}

function MessageBanner({ message }: { message: string }) {
  return (
    <LazyMotion features={domAnimation}>
      <AnimatePresence>
        {message && (
          <m.div
            key="message"
            data-stage-message=""
            initial={{ opacity: 0, y: -20 }}
            animate={{ opacity: 1, y: 0 }}
            exit={{ opacity: 0, y: -20 }}
            style={{
              marginTop: "1.5vw",
              borderRadius: "1vw",
              background: AMBER,
              padding: "1vw 2vw",
              textAlign: "center",
              color: "#000",
              fontWeight: 700,
              fontSize: "3.4vw",
              lineHeight: 1.25,
            }}
          >
            {message}
          </m.div>
        )}
      </AnimatePresence>
    </LazyMotion>
  );
}

const nextLine: CSSProperties = {
  fontSize: "2.6vw",
  color: white(0.75),
  overflow: "hidden",
  textOverflow: "ellipsis",
  whiteSpace: "nowrap",
};

/** The next slide on one line, and its second language on another when the stage shows both. */
function NextBox({ state }: { state: LiveState }) {
  const { next } = state;
  const second = stageNextSecondText(next);
  return (
    <div
      data-stage-next=""
      style={{
        borderRadius: "1vw",
        border: `1px solid ${white(0.15)}`,
        background: white(0.04),
        padding: "1.2vw 2vw",
      }}
    >
      <div
        style={{
          fontSize: "1.3vw",
          fontWeight: 600,
          letterSpacing: "0.2em",
          color: white(0.45),
          textTransform: "uppercase",
          marginBottom: "0.4vw",
        }}
      >
        {next ? `Suivant · ${slideLabel(next)}` : "Suivant"}
      </div>
      <div style={nextLine}>{stageNextText(next)}</div>
      {second && (
        <div
          data-second-language=""
          style={{ ...nextLine, fontSize: "2.1vw", fontStyle: "italic" }}
        >
          {second}
        </div>
      )}
    </div>
  );
}

/**
 * The current text, sized to stay whole between the bar (or banner) and the next box. A second
 * language follows as lines of the same block, so the fit counts and measures them with the first.
 */
function CurrentText({ text, second }: { text: string; second: readonly string[] }) {
  const area = useRef<HTMLDivElement>(null);
  const block = useRef<HTMLDivElement>(null);
  const empty = text.trim() === "";
  const lines = empty ? ["—"] : text.split("\n");
  const shown = empty ? [] : second;
  const size = useStageTextSize(
    area,
    block,
    [...lines, ...shown],
    secondLanguageFitLineHeight(lines.length, shown.length),
  );
  return (
    <div ref={area} data-stage-current="" style={currentAreaStyle}>
      <div
        ref={block}
        data-size={size}
        style={{
          flex: "none",
          textAlign: "center",
          lineHeight: STAGE_TEXT_LINE_HEIGHT,
          fontWeight: 600,
          overflowWrap: "break-word",
          color: empty ? white(0.25) : "#fff",
        }}
      >
        {lines.map((line, i) => (
          <div key={i} data-stage-line="" data-line-em={STAGE_TEXT_LINE_HEIGHT}>
            {line}
          </div>
        ))}
        {shown.map((line, i) => (
          <SecondLanguageLine key={`second-${i}`} line={line} first={i === 0} />
        ))}
      </div>
    </div>
  );
}

export function StageDisplay({
  record,
  now,
  status,
  chords = false,
}: {
  /** The record as published: the stage applies its own language choice. */
  record: LiveState;
  now: number;
  status: SyncStatus;
  /** A band's screen (`?chords=1`): chords whatever the control room's switch says. */
  chords?: boolean;
}) {
  const state = useMemo(() => stateInLanguage(record, "stage"), [record]);
  // Blackout and logo do not hide anything here: the badges say so instead.
  const current = stageCurrentText(state, now);
  // The chords sit over the first language as sent; the band's view applies the choice itself.
  const program = record.program;
  const chorded =
    (chords || state.stage.chords === true) &&
    program?.kind === "song" &&
    !program.title &&
    (program.text.chords?.length ?? 0) > 0;
  const plain = <CurrentText text={current} second={stageSecondLines(state)} />;
  return (
    <div
      data-stage-display=""
      style={{
        position: "fixed",
        inset: 0,
        display: "flex",
        flexDirection: "column",
        padding: "2.2vw",
        background: "#000",
        color: "#fff",
        fontFamily: DISPLAY_FONT,
        userSelect: "none",
        WebkitUserSelect: "none",
        overflow: "hidden",
      }}
    >
      <TopBar state={state} now={now} status={status} />
      <MessageBanner message={state.stage.message} />
      {chorded && program ? (
        <Suspense fallback={plain}>
          <StageChordText
            slide={program}
            language={record.languages?.stage ?? "both"}
            music={state.item?.music}
          />
        </Suspense>
      ) : (
        plain
      )}
      <NextBox state={state} />
    </div>
  );
}
