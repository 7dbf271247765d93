// Bundles the export harness with the web client's own style pipeline (Tailwind), so the dialog
// looks as it does in the room; served like the other harnesses.
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { build } from "vite";
import { HARNESS_PATH } from "../harness/buildHarness";

export async function buildExportHarness(): Promise<string> {
  const outDir = mkdtempSync(join(tmpdir(), "tavelune-export-harness-"));
  await build({
    configFile: false,
    root: import.meta.dirname,
    base: HARNESS_PATH,
    logLevel: "warn",
    mode: "production",
    plugins: [react(), tailwindcss()],
    build: { outDir, emptyOutDir: true, target: "es2022", minify: false },
  });
  return outDir;
}
