// A countdown: its caption, a ring showing the time left and the figure in its centre.
import type { Slide } from "../sync/liveState";
import { countdownRemaining, countdownTotal, formatMinSec, restingFigure } from "./countdown";
import { centredColumn, fill } from "./layers";
import { useSvgId } from "./svgId";
import { DISPLAY_FONT, LIGHT, SEMIBOLD, stageTextShadow, white } from "./typography";
import "./render.css";

const RING_BOX = 680;
const RING_RADIUS = 300;
const RING_STROKE = 10;
const CIRCUMFERENCE = 2 * Math.PI * RING_RADIUS;

export function CountdownView({
  slide,
  now,
  programAt,
}: {
  slide: Slide;
  now: number;
  programAt: number;
}) {
  const gradientId = useSvgId("cdg");
  const remaining = countdownRemaining(slide, now, programAt);
  // Drawn without a clock (a thumbnail): the full ring and the figure at rest.
  const still = now === 0;
  const progress = still ? 0 : 1 - remaining / Math.max(1, countdownTotal(slide, programAt));
  const centre = RING_BOX / 2;
  return (
    <div
      data-slide-kind="countdown"
      style={{
        ...centredColumn,
        fontFamily: DISPLAY_FONT,
        textShadow: stageTextShadow,
      }}
    >
      {slide.title && (
        <div
          style={{
            marginBottom: 24,
            fontSize: 54,
            fontWeight: LIGHT,
            letterSpacing: "0.06em",
            color: white(0.85),
            textTransform: "uppercase",
          }}
        >
          {slide.title}
        </div>
      )}
      <div style={{ position: "relative", width: RING_BOX, height: RING_BOX }}>
        <svg
          viewBox={`0 0 ${RING_BOX} ${RING_BOX}`}
          width={RING_BOX}
          height={RING_BOX}
          style={{ ...fill, transform: "rotate(-90deg)" }}
          aria-hidden
        >
          <defs>
            <linearGradient id={gradientId} x1="0" y1="0" x2="1" y2="0">
              <stop offset="0" stopColor="#7c5cff" />
              <stop offset="1" stopColor="#22d3ee" />
            </linearGradient>
          </defs>
          <circle
            cx={centre}
            cy={centre}
            r={RING_RADIUS}
            fill="none"
            stroke={white(0.12)}
            strokeWidth={RING_STROKE}
          />
          <circle
            className="tvl-countdown-progress"
            data-progress={progress}
            cx={centre}
            cy={centre}
            r={RING_RADIUS}
            fill="none"
            stroke={`url(#${gradientId})`}
            strokeWidth={RING_STROKE}
            strokeLinecap="round"
            strokeDasharray={`${CIRCUMFERENCE} ${CIRCUMFERENCE}`}
            strokeDashoffset={CIRCUMFERENCE * progress}
          />
        </svg>
        <div
          data-countdown=""
          style={{
            ...fill,
            display: "flex",
            alignItems: "center",
            justifyContent: "center",
            fontSize: 230,
            fontWeight: SEMIBOLD,
            letterSpacing: "-0.04em",
            fontVariantNumeric: "tabular-nums",
          }}
        >
          {still ? restingFigure(slide) : formatMinSec(remaining)}
        </div>
      </div>
    </div>
  );
}
