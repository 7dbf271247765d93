// Bundles the render harness page; it is served like the sync harness, under the same path.
import { buildHarness } from "../harness/buildHarness";

export const buildRenderHarness = (): Promise<string> =>
  buildHarness(import.meta.dirname, "render");
