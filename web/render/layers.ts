// Styles of the layers every stage drawing is built from.
import type { CSSProperties } from "react";
import { STAGE_HEIGHT, STAGE_WIDTH } from "./stage";

/** Covers the whole stage (or its parent). */
export const fill: CSSProperties = { position: "absolute", inset: 0 };

/** A column centred on the whole stage, in white. */
export const centredColumn: CSSProperties = {
  ...fill,
  display: "flex",
  flexDirection: "column",
  alignItems: "center",
  justifyContent: "center",
  color: "#fff",
};

/** The 1920 × 1080 stage anchored at its parent's top-left corner and moved by `transform`. */
export function stageLayer(transform: string): CSSProperties {
  return {
    position: "absolute",
    left: 0,
    top: 0,
    width: STAGE_WIDTH,
    height: STAGE_HEIGHT,
    transform,
    transformOrigin: "0 0",
  };
}
