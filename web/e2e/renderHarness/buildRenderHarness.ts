// Bundles the render harness page; it is served like the sync harness, under the same path.
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { build } from "vite";
import { HARNESS_PATH } from "../harness/buildHarness";

export async function buildRenderHarness(): Promise<string> {
  const outDir = mkdtempSync(join(tmpdir(), "tavelune-render-harness-"));
  await build({
    configFile: false,
    root: import.meta.dirname,
    base: HARNESS_PATH,
    logLevel: "warn",
    mode: "production",
    build: { outDir, emptyOutDir: true, target: "es2022", minify: false },
  });
  return outDir;
}
