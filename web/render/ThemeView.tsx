// An animated theme: drifting pre-blurred blobs under a vignette and grain, or its still
// gradients for thumbnails.
import { fill } from "./layers";
import {
  BLOB_BLUR,
  BLOB_FADE_STOP,
  BLOB_OPACITY,
  blobPlacements,
  GRAIN_IMAGE,
  GRAIN_OPACITY,
  GRAIN_TILE,
  stillThemeBackground,
  VIGNETTE,
  type Theme,
} from "./themes";
import "./render.css";

export function ThemeView({ theme, still }: { theme: Theme; still: boolean }) {
  if (still) {
    return (
      <div data-theme={theme.id} style={{ ...fill, background: stillThemeBackground(theme) }} />
    );
  }
  return (
    <div data-theme={theme.id} style={{ ...fill, background: theme.base, overflow: "hidden" }}>
      {blobPlacements.map((p, i) => (
        // The drifting layer only moves; the blur is drawn once inside it.
        <div
          key={i}
          className="tvl-blob"
          style={{
            left: p.left,
            top: p.top,
            width: p.diameter,
            height: p.diameter,
            animationDuration: `${p.driftSeconds}s`,
            animationDirection: p.direction,
          }}
        >
          <div
            style={{
              ...fill,
              borderRadius: "50%",
              background: `radial-gradient(circle closest-side, ${theme.blobs[i]}, transparent ${BLOB_FADE_STOP})`,
              filter: `blur(${BLOB_BLUR}px)`,
              opacity: BLOB_OPACITY,
            }}
          />
        </div>
      ))}
      <div style={{ ...fill, background: VIGNETTE }} />
      <div
        style={{
          ...fill,
          backgroundImage: GRAIN_IMAGE,
          backgroundSize: `${GRAIN_TILE}px ${GRAIN_TILE}px`,
          opacity: GRAIN_OPACITY,
          mixBlendMode: "overlay",
        }}
      />
    </div>
  );
}
