// A Bible passage: alone, or beside (split) or above (stacked) its second translation.
import type { CSSProperties } from "react";
import type { Slide, SlideText } from "../sync/liveState";
import { fitScriptureSize } from "./fitText";
import { fill } from "./layers";
import {
  MEDIUM,
  SANS_FONT,
  SEMIBOLD,
  SERIF_FONT,
  stageTextShadow,
  white,
  WIDE,
} from "./typography";

const passageOf = (text: SlideText) => text.lines.join(" ");

const column: CSSProperties = {
  ...fill,
  display: "flex",
  flexDirection: "column",
  justifyContent: "center",
  color: "#fff",
  textShadow: stageTextShadow,
};

/** Behind the split layout's version pill; WebKit before Safari 18 needs the prefixed name. */
const PILL_BLUR = "blur(8px)";

const pill: CSSProperties = {
  borderRadius: 9999,
  background: white(0.15),
  fontFamily: SANS_FONT,
  fontWeight: SEMIBOLD,
  letterSpacing: WIDE,
  whiteSpace: "nowrap",
};

function SplitColumn({ text, size, second }: { text: SlideText; size: number; second: boolean }) {
  return (
    <div
      data-scripture-column=""
      style={{
        flex: "1 1 0",
        minWidth: 0,
        ...(second ? { borderLeft: `1px solid ${white(0.2)}`, paddingLeft: 80 } : {}),
      }}
    >
      <div style={{ display: "flex", alignItems: "center", gap: 16, marginBottom: 32 }}>
        {text.version && (
          <span
            style={{
              ...pill,
              padding: "6px 20px",
              fontSize: 26,
              color: white(0.9),
              backdropFilter: PILL_BLUR,
              WebkitBackdropFilter: PILL_BLUR,
            }}
          >
            {text.version}
          </span>
        )}
        <span
          style={{ fontFamily: SANS_FONT, fontSize: 30, fontWeight: MEDIUM, color: white(0.75) }}
        >
          {text.reference}
        </span>
      </div>
      <div style={{ fontFamily: SERIF_FONT, fontSize: size, lineHeight: 1.3 }}>
        {passageOf(text)}
      </div>
    </div>
  );
}

function SplitLayout({ text, secondary }: { text: SlideText; secondary: SlideText }) {
  const size = Math.min(
    fitScriptureSize(text, 760, 700, 72),
    fitScriptureSize(secondary, 760, 700, 72),
  );
  // The pair is centred as one row: both columns share its height, so their headers line up
  // and the rule runs the full height even when one translation is shorter.
  return (
    <div data-scripture-layout="split" style={{ ...column, padding: "0 120px" }}>
      <div style={{ display: "flex", gap: 80 }}>
        <SplitColumn text={text} size={size} second={false} />
        <SplitColumn text={secondary} size={size} second />
      </div>
    </div>
  );
}

const growingRule: CSSProperties = { flex: "1 1 0", height: 1, background: white(0.25) };

function StackedLayout({ text, secondary }: { text: SlideText; secondary: SlideText }) {
  const size = Math.min(
    fitScriptureSize(text, 1560, 380, 64),
    fitScriptureSize(secondary, 1560, 380, 64),
  );
  return (
    <div data-scripture-layout="stacked" style={{ ...column, gap: 50, padding: "0 180px" }}>
      <div style={{ fontFamily: SERIF_FONT, fontSize: size, lineHeight: 1.28 }}>
        {passageOf(text)}
      </div>
      <div style={{ display: "flex", alignItems: "center", gap: 24 }}>
        <div style={growingRule} />
        <span
          style={{
            fontFamily: SANS_FONT,
            fontSize: 30,
            fontWeight: MEDIUM,
            letterSpacing: WIDE,
            color: white(0.8),
            whiteSpace: "nowrap",
          }}
        >
          {`${text.reference ?? ""} · ${text.version ?? ""} / ${secondary.version ?? ""}`}
        </span>
        <div style={growingRule} />
      </div>
      <div
        style={{
          fontFamily: SERIF_FONT,
          fontStyle: "italic",
          fontSize: 0.92 * size,
          lineHeight: 1.28,
          color: white(0.8),
        }}
      >
        {passageOf(secondary)}
      </div>
    </div>
  );
}

const shortRule: CSSProperties = { width: 64, height: 1, background: white(0.4) };

function SingleLayout({ text }: { text: SlideText }) {
  const size = fitScriptureSize(text, 1560, 680, 84);
  return (
    <div
      data-scripture-layout="single"
      style={{ ...column, alignItems: "center", padding: "0 180px", textAlign: "center" }}
    >
      <div style={{ fontFamily: SERIF_FONT, fontSize: size, lineHeight: 1.3 }}>
        {passageOf(text)}
      </div>
      <div
        style={{
          marginTop: 48,
          display: "flex",
          alignItems: "center",
          gap: 20,
          fontFamily: SANS_FONT,
          fontSize: 34,
          fontWeight: MEDIUM,
          color: white(0.8),
        }}
      >
        <div style={shortRule} />
        <span>{text.reference}</span>
        {text.version && (
          <span style={{ ...pill, padding: "4px 16px", fontSize: 24 }}>{text.version}</span>
        )}
        <div style={shortRule} />
      </div>
    </div>
  );
}

export function ScriptureView({ slide }: { slide: Slide }) {
  const secondary = slide.secondary && slide.secondary.lines.length > 0 ? slide.secondary : null;
  if (secondary && slide.dualLayout === "split") {
    return <SplitLayout text={slide.text} secondary={secondary} />;
  }
  if (secondary) return <StackedLayout text={slide.text} secondary={secondary} />;
  return <SingleLayout text={slide.text} />;
}
