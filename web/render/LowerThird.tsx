// The banner stream outputs show over the picture, 70 above the bottom of the stage.
import type { Slide } from "../sync/liveState";
import { sectionColors } from "../sync/liveState";
import { lowerThirdContent } from "./lowerThird";
import { fill } from "./layers";
import { DISPLAY_FONT, MEDIUM, SANS_FONT, SEMIBOLD, SERIF_FONT, white } from "./typography";

const PAGE_DARK_RGB = "11 13 18";
const BANNER_BLUR = "blur(24px)";
const BANNER_SHADOW = "0 30px 80px -20px rgb(0 0 0 / 0.7), inset 0 1px 0 rgb(255 255 255 / 0.12)";

export function LowerThird({ slide, chroma = false }: { slide: Slide; chroma?: boolean }) {
  const content = lowerThirdContent(slide);
  if (!content) return null;
  const colour = sectionColors[slide.section];
  const scripture = slide.kind === "scripture";
  return (
    <div style={fill}>
      <div
        data-lower-third=""
        style={{
          position: "absolute",
          left: 90,
          right: 90,
          bottom: 70,
          borderRadius: 28,
          overflow: "hidden",
          padding: "30px 56px 34px",
          background: chroma ? `rgb(${PAGE_DARK_RGB})` : `rgb(${PAGE_DARK_RGB} / 0.78)`,
          backdropFilter: chroma ? undefined : BANNER_BLUR,
          // The desktop host's WebKit honours only the prefixed name before Safari 18.
          WebkitBackdropFilter: chroma ? undefined : BANNER_BLUR,
          boxShadow: BANNER_SHADOW,
        }}
      >
        <div
          style={{
            position: "absolute",
            left: 0,
            top: 0,
            bottom: 0,
            width: 8,
            background: `linear-gradient(180deg, ${colour}, #7c5cff)`,
          }}
        />
        {content.heading && (
          <div
            style={{
              display: "flex",
              alignItems: "center",
              gap: 12,
              marginBottom: 12,
              fontFamily: SANS_FONT,
              fontSize: 24,
              fontWeight: SEMIBOLD,
              letterSpacing: "0.14em",
              color: white(0.7),
              textTransform: "uppercase",
            }}
          >
            <span
              style={{
                width: 10,
                height: 10,
                borderRadius: 9999,
                background: colour,
                flex: "none",
              }}
            />
            <span>{content.heading}</span>
            {content.versionNote && (
              <span style={{ color: white(0.45) }}>{content.versionNote}</span>
            )}
          </div>
        )}
        <div
          style={{
            color: "#fff",
            fontFamily: scripture ? SERIF_FONT : DISPLAY_FONT,
            fontWeight: scripture ? undefined : MEDIUM,
            fontSize: content.size,
            lineHeight: 1.28,
          }}
        >
          {content.body.map((line, i) => (
            <div key={i}>{line}</div>
          ))}
        </div>
        {content.secondary && (
          <div
            style={{
              marginTop: 8,
              color: white(0.7),
              fontFamily: SERIF_FONT,
              fontStyle: "italic",
              fontSize: 0.85 * content.size,
              lineHeight: 1.28,
            }}
          >
            {content.secondary}
          </div>
        )}
      </div>
    </div>
  );
}
