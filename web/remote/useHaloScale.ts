// The scale that makes a copy of an element stand `spreadPx` beyond each of its edges, kept in
// the element's --halo-x and --halo-y as its size changes (the fonts arriving, a narrower screen).
import { useLayoutEffect, type RefObject } from "react";

export function useHaloScale(ref: RefObject<HTMLElement | null>, spreadPx: number): void {
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const update = () => {
      const { offsetWidth: w, offsetHeight: h } = el;
      if (w === 0 || h === 0) return;
      el.style.setProperty("--halo-x", String((w + 2 * spreadPx) / w));
      el.style.setProperty("--halo-y", String((h + 2 * spreadPx) / h));
    };
    update();
    const observer = new ResizeObserver(update);
    observer.observe(el);
    return () => observer.disconnect();
  }, [ref, spreadPx]);
}
