// A line of the second language on the stage display, as the projector draws it: a little smaller,
// dimmer and in italics, set apart from the first language by a small gap.
import {
  SECOND_LANGUAGE_EM,
  SECOND_LANGUAGE_LINE_EM,
  STAGE_TEXT_LINE_HEIGHT,
} from "./stageTextFit";

const SECOND_LANGUAGE_GAP = "0.5em";

export function SecondLanguageLine({ line, first }: { line: string; first: boolean }) {
  return (
    <div
      data-stage-line=""
      data-second-language=""
      data-line-em={SECOND_LANGUAGE_LINE_EM}
      style={{
        fontSize: `${SECOND_LANGUAGE_EM}em`,
        fontStyle: "italic",
        opacity: 0.82,
        lineHeight: STAGE_TEXT_LINE_HEIGHT,
        textAlign: "center",
        marginTop: first ? SECOND_LANGUAGE_GAP : 0,
      }}
    >
      {line}
    </div>
  );
}
