// What each output kind needs from its page: transparency and the period of its clock.
import type { OutputKind } from "../sync/page/rooms";

export type OutputKindInfo = { transparent: boolean; tickMs: number };

export const outputKindInfo: Readonly<Record<OutputKind, OutputKindInfo>> = {
  main: { transparent: false, tickMs: 500 },
  stream: { transparent: true, tickMs: 500 },
  "lower-third": { transparent: true, tickMs: 500 },
  chroma: { transparent: false, tickMs: 500 },
  // The stage display's clock and timer read whole seconds: a quicker tick keeps them on time.
  stage: { transparent: false, tickMs: 250 },
};

export function outputTitle(kind: OutputKind): string {
  return `TaveluneLive — ${kind}`;
}
