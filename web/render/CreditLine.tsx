// A song's credits in one small line at the foot of the stage, cut short rather than wrapped.
import { SANS_FONT, stageTextShadow, white } from "./typography";

/** Under the song text on the projector; in the margin below the banner on a stream. */
export const CREDIT_BOTTOM = 40;
export const CREDIT_BOTTOM_UNDER_BANNER = 20;

export function CreditLine({ text, bottom = CREDIT_BOTTOM }: { text: string; bottom?: number }) {
  return (
    <div
      data-credit-line=""
      style={{
        position: "absolute",
        left: 120,
        right: 120,
        bottom,
        textAlign: "center",
        fontFamily: SANS_FONT,
        fontSize: 22,
        color: white(0.72),
        textShadow: stageTextShadow,
        whiteSpace: "nowrap",
        overflow: "hidden",
        textOverflow: "ellipsis",
      }}
    >
      {text}
    </div>
  );
}
