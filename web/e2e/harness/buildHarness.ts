// Bundles the harness page with the real sync modules and serves it, once per test worker.
import { mkdtempSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { extname, join, resolve } from "node:path";
import { build } from "vite";

export const HARNESS_PATH = "/__harness/";

/**
 * Builds a harness folder (its index.html and what it imports) into a fresh folder and answers it;
 * the pages expect to be served under `HARNESS_PATH`.
 */
export async function buildHarness(
  root: string = import.meta.dirname,
  name = "sync",
): Promise<string> {
  const outDir = mkdtempSync(join(tmpdir(), `tavelune-${name}-harness-`));
  await build({
    configFile: false,
    root,
    base: HARNESS_PATH,
    logLevel: "warn",
    mode: "production",
    build: { outDir, emptyOutDir: true, target: "es2022", minify: false },
  });
  return outDir;
}

const CONTENT_TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".woff2": "font/woff2",
};

export type HarnessServer = { origin: string; close: () => Promise<void> };

/**
 * Serves the built harness on a loopback port. The pages are loaded over the network, as real
 * pages are (a document fulfilled by the test runner would count as a public page, and Chromium
 * then refuses its sockets to loopback).
 */
export async function serveHarness(outDir: string): Promise<HarnessServer> {
  const server = createServer((req, res) => {
    const pathname = new URL(req.url ?? "/", "http://x").pathname;
    const rest = pathname.startsWith(HARNESS_PATH) ? pathname.slice(HARNESS_PATH.length) : "";
    const file = resolve(outDir, rest || "index.html");
    if (!pathname.startsWith(HARNESS_PATH) || !file.startsWith(outDir + "/")) {
      res.writeHead(404).end();
      return;
    }
    readFile(file).then(
      (body) => {
        const type = CONTENT_TYPES[extname(file)] ?? "application/octet-stream";
        res.writeHead(200, { "content-type": type }).end(body);
      },
      () => res.writeHead(404).end(),
    );
  });
  await new Promise<void>((ready) => server.listen(0, "127.0.0.1", ready));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise<void>((done) => server.close(() => done())),
  };
}
