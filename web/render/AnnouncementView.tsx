// An announcement: a large heading, a short rule and its lines, unfitted, placed and sized by
// its item's text style.
import type { Slide } from "../sync/liveState";
import { textLayout } from "./textLayout";
import { DISPLAY_FONT, LIGHT, SEMIBOLD, stageTextShadow, white } from "./typography";

const SIDE = 180;
const GAP = 40;

export function AnnouncementView({ slide }: { slide: Slide }) {
  const { box, scale } = textLayout(slide.style);
  return (
    <div
      data-slide-kind="announcement"
      style={{
        ...box,
        padding: `0 ${SIDE}px`,
        fontFamily: DISPLAY_FONT,
        textShadow: stageTextShadow,
      }}
    >
      {slide.title && (
        <>
          <div
            style={{
              fontSize: 124 * scale,
              lineHeight: 1.02,
              fontWeight: SEMIBOLD,
              letterSpacing: "-0.02em",
            }}
          >
            {slide.title}
          </div>
          <div
            style={{
              width: 160,
              height: 3,
              marginTop: GAP,
              borderRadius: 9999,
              background: `linear-gradient(90deg, transparent, ${white(0.7)}, transparent)`,
            }}
          />
        </>
      )}
      <div
        style={{
          marginTop: slide.title ? GAP : 0,
          display: "flex",
          flexDirection: "column",
          gap: 12,
          fontSize: 54 * scale,
          fontWeight: LIGHT,
          color: white(0.9),
        }}
      >
        {slide.text.lines.map((line, i) => (
          <div key={i}>{line}</div>
        ))}
      </div>
    </div>
  );
}
