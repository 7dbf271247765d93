// Unique ids for gradients inside inline SVGs: several copies of one drawing can share a page,
// and a reference to an id inside a hidden copy would paint nothing.
import { useId } from "react";

export function useSvgId(name: string): string {
  return `${name}-${useId().replace(/[^a-zA-Z0-9_-]/g, "")}`;
}
