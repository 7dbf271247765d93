import { describe, expect, it } from "vitest";
import { markRow, noMarks, type MarkHow, type RowMarks } from "./rowMarks";

const clicks = (steps: [number, MarkHow][]): RowMarks =>
  steps.reduce((marks, [position, how]) => markRow(marks, position, how), noMarks);

describe("markRow", () => {
  it.each<{ note: string; steps: [number, MarkHow][]; want: number[] }>([
    {
      note: "a plain click marks only its row",
      steps: [
        [1, "only"],
        [3, "only"],
      ],
      want: [3],
    },
    {
      note: "Ctrl adds to the plain click",
      steps: [
        [1, "only"],
        [3, "toggle"],
      ],
      want: [1, 3],
    },
    {
      note: "Ctrl on a marked row drops it",
      steps: [
        [1, "only"],
        [3, "toggle"],
        [1, "toggle"],
      ],
      want: [3],
    },
    {
      note: "Shift runs upwards from the anchor",
      steps: [
        [4, "only"],
        [1, "range"],
      ],
      want: [1, 2, 3, 4],
    },
    {
      note: "Shift keeps the rows marked with Ctrl",
      steps: [
        [0, "only"],
        [5, "toggle"],
        [7, "range"],
      ],
      want: [0, 5, 6, 7],
    },
    { note: "Shift with nothing clicked yet marks one row", steps: [[2, "range"]], want: [2] },
  ])("$note", ({ steps, want }) => {
    expect([...clicks(steps).positions].sort((a, b) => a - b)).toEqual(want);
  });
});
