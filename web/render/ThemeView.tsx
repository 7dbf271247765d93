// An animated theme: drifting blurred blobs under a vignette and grain, painted into a small
// canvas the page scales up, or its still gradients for thumbnails.
import { useEffect, useRef } from "react";
import { fill } from "./layers";
import { msUntilVisibleMove } from "./themeCadence";
import { paintTheme, THEME_CANVAS_HEIGHT, THEME_CANVAS_WIDTH, themeSprites } from "./themePainter";
import { GRAIN_IMAGE, GRAIN_OPACITY, GRAIN_TILE, stillThemeBackground, type Theme } from "./themes";

/**
 * The wait is cut short by this much: the frame is then drawn at the animation frame that follows,
 * up to one 60 Hz frame later.
 */
const FRAME_SLACK_MS = 8;

function LivelyCanvas({ theme }: { theme: Theme }) {
  const ref = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const g = ref.current?.getContext("2d", { alpha: false });
    if (!g) return;
    const sprites = themeSprites(theme);
    // The drift runs on the wall clock, so every page showing a theme shows the same moment of
    // it and a cross-fade between two themes does not restart it.
    const paint = () => {
      const at = Date.now();
      paintTheme(g, sprites, at);
      const wait = Math.max(0, msUntilVisibleMove(at) - FRAME_SLACK_MS);
      timer = setTimeout(() => (frame = requestAnimationFrame(paint)), wait);
    };
    let frame = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    paint();
    return () => {
      clearTimeout(timer);
      cancelAnimationFrame(frame);
    };
  }, [theme]);
  return (
    <canvas
      ref={ref}
      data-theme-canvas=""
      width={THEME_CANVAS_WIDTH}
      height={THEME_CANVAS_HEIGHT}
      // Neighbouring canvas pixels differ by less than a level: the cheapest scaling is as good.
      style={{ ...fill, width: "100%", height: "100%", imageRendering: "pixelated" }}
    />
  );
}

export function ThemeView({ theme, still }: { theme: Theme; still: boolean }) {
  if (still) {
    return (
      <div data-theme={theme.id} style={{ ...fill, background: stillThemeBackground(theme) }} />
    );
  }
  return (
    <div data-theme={theme.id} style={{ ...fill, background: theme.base, overflow: "hidden" }}>
      <LivelyCanvas theme={theme} />
      <div
        data-theme-grain=""
        style={{
          ...fill,
          backgroundImage: GRAIN_IMAGE,
          backgroundSize: `${GRAIN_TILE}px ${GRAIN_TILE}px`,
          opacity: GRAIN_OPACITY,
        }}
      />
    </div>
  );
}
