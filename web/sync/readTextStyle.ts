// A text style from an untrusted record: each field of the wrong shape is the usual one, and a
// style with nothing unusual left is none.
import { TEXT_SIZE_STEP_MAX, textAligns, textPositions, type TextStyle } from "./liveState";
import { fieldsOf, oneOf } from "./fieldReaders";

export function readTextStyle(value: unknown): TextStyle | undefined {
  const f = fieldsOf(value);
  if (!f) return undefined;
  const style: TextStyle = {};
  const step = f.sizeStep;
  if (Number.isInteger(step) && step !== 0 && Math.abs(step as number) <= TEXT_SIZE_STEP_MAX)
    style.sizeStep = step as number;
  const align = oneOf(textAligns, f.align);
  if (align && align !== "center") style.align = align;
  const position = oneOf(textPositions, f.position);
  if (position && position !== "center") style.position = position;
  return Object.keys(style).length ? style : undefined;
}
