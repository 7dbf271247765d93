// The box of the stage display's current text, whether it shows lyrics alone or with chords.
import type { CSSProperties } from "react";

export const currentAreaStyle: CSSProperties = {
  flex: "1 1 0",
  minHeight: 0,
  display: "flex",
  flexDirection: "column",
  // "safe": a text that does not fit yet starts at the top instead of spilling both ways.
  justifyContent: "safe center",
  padding: "2vw 0",
  overflow: "hidden",
  position: "relative",
};
