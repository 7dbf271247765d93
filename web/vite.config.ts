import { mkdirSync, renameSync, rmSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import type { Plugin } from "vite";
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { VitePWA } from "vite-plugin-pwa";
import { webManifest } from "./shell/webManifest.ts";

// Vite writes its manifest into the output folder, which the relay serves and the host embeds
// and bundles. It is build metadata: moved to "<outDir>-meta/" beside it (read by scripts/size.mjs).
function manifestBesideOutput(): Plugin {
  return {
    name: "tavelune-manifest-beside-output",
    apply: "build",
    writeBundle(options) {
      if (!options.dir) return;
      const written = join(options.dir, ".vite");
      const meta = join(dirname(options.dir), `${basename(options.dir)}-meta`);
      mkdirSync(meta, { recursive: true });
      renameSync(join(written, "manifest.json"), join(meta, "manifest.json"));
      rmSync(written, { recursive: true, force: true });
    },
  };
}

export default defineConfig({
  plugins: [
    manifestBesideOutput(),
    react(),
    tailwindcss(),
    VitePWA({
      // The entry document loads our own /registerSW.js (web/public), which skips non-web schemes.
      injectRegister: false,
      registerType: "autoUpdate",
      manifest: webManifest,
      manifestFilename: "manifest.webmanifest",
      // The icons and the manifest are precached through globPatterns and the manifest entry.
      includeManifestIcons: false,
      workbox: {
        globPatterns: ["**/*.{js,css,html,svg,png,woff2}"],
        navigateFallback: "/index.html",
        // The API, the socket and media always reach the server.
        navigateFallbackDenylist: [/^\/api\//, /^\/ws/, /^\/media\//],
        skipWaiting: true,
        clientsClaim: true,
        cleanupOutdatedCaches: true,
        maximumFileSizeToCacheInBytes: 8 * 1024 * 1024,
      },
    }),
  ],
  build: {
    outDir: "dist",
    emptyOutDir: true,
    // Read by scripts/size.mjs to follow each page's import graph (see manifestBesideOutput).
    manifest: true,
    target: "es2022",
  },
  server: { port: 5173, strictPort: true },
  test: {
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules", "dist", "e2e"],
    environment: "node",
  },
});
