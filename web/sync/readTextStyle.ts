// A text style from an untrusted record: each field of the wrong shape is the usual one, and a
// style with nothing unusual left is none.
import { TEXT_SIZE_STEP_MAX, type TextStyle } from "./liveState";
import { fieldsOf } from "./fieldReaders";

export function readTextStyle(value: unknown): TextStyle | undefined {
  const f = fieldsOf(value);
  const step = f?.sizeStep;
  const style: TextStyle = {};
  if (Number.isInteger(step) && step && Math.abs(step as number) <= TEXT_SIZE_STEP_MAX)
    style.sizeStep = step as number;
  if (f?.align === "left" || f?.align === "right") style.align = f.align;
  if (f?.position === "lowerThird") style.position = f.position;
  return Object.keys(style).length ? style : undefined;
}
