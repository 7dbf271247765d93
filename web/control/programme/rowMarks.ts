// Which programme rows are marked for removal together: a plain click marks one row, Ctrl (⌘) +
// click adds or drops one, Shift + click marks the run from the last row clicked.

export type RowMarks = { positions: ReadonlySet<number>; anchor: number | null };
export type MarkHow = "only" | "toggle" | "range";

export const noMarks: RowMarks = { positions: new Set(), anchor: null };

export function markHow(e: { ctrlKey: boolean; metaKey: boolean; shiftKey: boolean }): MarkHow {
  if (e.shiftKey) return "range";
  return e.ctrlKey || e.metaKey ? "toggle" : "only";
}

export function markRow(marks: RowMarks, position: number, how: MarkHow): RowMarks {
  if (how === "toggle") {
    const positions = new Set(marks.positions);
    if (!positions.delete(position)) positions.add(position);
    return { positions, anchor: position };
  }
  if (how === "range" && marks.anchor !== null) {
    const [from, to] = [Math.min(marks.anchor, position), Math.max(marks.anchor, position)];
    const positions = new Set(marks.positions);
    for (let p = from; p <= to; p++) positions.add(p);
    return { positions, anchor: marks.anchor };
  }
  return { positions: new Set([position]), anchor: position };
}
