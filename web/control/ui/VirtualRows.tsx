// A scrolling list of fixed-height rows that mounts only the rows in view, so a library of
// thousands of songs filters and scrolls at the speed of a short list.
import { useLayoutEffect, useRef, useState, type ReactNode } from "react";

/** Rows mounted beyond each edge of the view, so a quick scroll shows no gap. */
const OVERSCAN_ROWS = 6;

export function VirtualRows<T>({
  rows,
  rowHeight,
  rowKey,
  renderRow,
  resetKey,
  revealKey,
  label,
}: {
  rows: readonly T[];
  rowHeight: number;
  rowKey: (row: T) => string;
  renderRow: (row: T) => ReactNode;
  /** The list scrolls back to the top whenever this changes (a new query). */
  resetKey: string;
  /** The key of a row to scroll into view whenever this changes (a row just added). */
  revealKey?: string | null;
  label: string;
}) {
  const box = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [height, setHeight] = useState(0);

  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    setHeight(el.clientHeight);
    const observer = new ResizeObserver(() => setHeight(el.clientHeight));
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  const scrolled = useRef(0);
  useLayoutEffect(() => {
    // Writing the position forces a layout: only when the list is not at its top already.
    if (box.current && scrolled.current !== 0) box.current.scrollTop = 0;
    scrolled.current = 0;
    setScrollTop(0);
  }, [resetKey]);

  useLayoutEffect(() => {
    const el = box.current;
    const index = revealKey ? rows.findIndex((row) => rowKey(row) === revealKey) : -1;
    if (!el || index < 0) return;
    const top = index * rowHeight;
    const view = el.clientHeight;
    if (top >= el.scrollTop && top + rowHeight <= el.scrollTop + view) return;
    el.scrollTop = top < el.scrollTop ? top : top + rowHeight - view;
    scrolled.current = el.scrollTop;
    setScrollTop(el.scrollTop);
    // Only a new key scrolls: the operator's own scrolling is left alone afterwards.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [revealKey]);

  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - OVERSCAN_ROWS);
  const last = Math.min(rows.length, Math.ceil((scrollTop + height) / rowHeight) + OVERSCAN_ROWS);
  const shown = rows.slice(first, last);

  return (
    <div
      ref={box}
      className="min-h-0 flex-1 overflow-y-auto"
      onScroll={(e) => {
        scrolled.current = e.currentTarget.scrollTop;
        setScrollTop(scrolled.current);
      }}
    >
      <ul
        aria-label={label}
        style={{ position: "relative", height: rows.length * rowHeight }}
        className="m-0 list-none p-0"
      >
        {shown.map((row, i) => (
          <li
            key={rowKey(row)}
            style={{ position: "absolute", top: (first + i) * rowHeight, height: rowHeight }}
            className="inset-x-0"
          >
            {renderRow(row)}
          </li>
        ))}
      </ul>
    </div>
  );
}
