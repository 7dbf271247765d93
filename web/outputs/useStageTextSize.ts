// Measures the current text's area and picks the font size of its text: the projector's estimate
// first, then, when the real glyphs are wider than estimated or wrapped lines are too tall, the
// largest size that the laid-out text shows whole.
import { useLayoutEffect, useState, type RefObject } from "react";
import {
  largestFitting,
  STAGE_TEXT_FLOOR_VW,
  STAGE_TEXT_LINE_HEIGHT,
  STAGE_TEXT_MIN_VW,
  stageTextStartSize,
} from "./stageTextFit";

type Box = { width: number; height: number };

function contentBox(area: HTMLElement): Box {
  const style = getComputedStyle(area);
  const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
  return { width: area.clientWidth, height: Math.max(0, area.clientHeight - padding) };
}

/**
 * Visual lines of the text block at its current size: more than its line elements when they wrap.
 * A line element of another height (a second language, a line under chords) says it in `data-line-em`.
 */
function visualLines(text: HTMLElement, size: number, lineHeight: number): number {
  let count = 0;
  for (const child of text.children) {
    const line = child as HTMLElement;
    const em = Number(line.dataset.lineEm) || lineHeight;
    count += Math.round(line.offsetHeight / (size * em));
  }
  return count;
}

export function useStageTextSize(
  area: RefObject<HTMLElement | null>,
  text: RefObject<HTMLElement | null>,
  lines: readonly string[],
  /** In em: one line element's height when it does not wrap. */
  lineHeight = STAGE_TEXT_LINE_HEIGHT,
  /** What else changes the text's width (the chords above it): fitted again when it changes. */
  extra = "",
): number {
  const [box, setBox] = useState<Box>({ width: 0, height: 0 });
  const [fontsLoaded, setFontsLoaded] = useState(0);
  const [size, setSize] = useState(0);

  useLayoutEffect(() => {
    const el = area.current;
    if (!el) return;
    const measure = () =>
      setBox((old) => {
        const next = contentBox(el);
        return old.width === next.width && old.height === next.height ? old : next;
      });
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    // Sizes measured with a fallback face are wrong once the display face arrives.
    const fonts = document.fonts;
    const reload = () => setFontsLoaded((n) => n + 1);
    fonts?.addEventListener("loadingdone", reload);
    return () => {
      observer.disconnect();
      fonts?.removeEventListener("loadingdone", reload);
    };
  }, [area]);

  const key = lines.join("\n");
  useLayoutEffect(() => {
    const el = text.current;
    if (!el || box.width === 0 || box.height === 0) return;
    const vw = window.innerWidth / 100;
    const floor = STAGE_TEXT_FLOOR_VW * vw;
    const count = key.split("\n").length;
    const fits = (candidate: number) => {
      el.style.fontSize = `${candidate}px`;
      if (el.scrollHeight > box.height + 0.5) return false;
      // Above the floor the lines stay whole; only at the floor and below may they wrap.
      return candidate <= floor || visualLines(el, candidate, lineHeight) <= count;
    };
    const start = stageTextStartSize(key.split("\n"), box.width, box.height, vw, lineHeight);
    const chosen = largestFitting(start, STAGE_TEXT_MIN_VW * vw, fits);
    el.style.fontSize = `${chosen}px`;
    setSize(chosen);
  }, [text, key, box, fontsLoaded, lineHeight, extra]);

  return size;
}
