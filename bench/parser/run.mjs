#!/usr/bin/env node
// Benchmark of the song and text parser in Node and in Chromium.
//   node bench/parser/run.mjs            (after `npm ci` in web/)
// CHROMIUM_PATH overrides /usr/bin/chromium; --node-only skips the browser.
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const webRoot = join(here, "../../web");
const fromWeb = createRequire(join(webRoot, "package.json"));
const load = (name) => import(pathToFileURL(fromWeb.resolve(name)).href);

async function bundle(format) {
  const { build } = await load("vite");
  const [result] = [].concat(
    await build({
      configFile: false,
      root: webRoot,
      logLevel: "silent",
      build: {
        write: false,
        minify: true,
        target: "es2022",
        lib: {
          entry: join(here, "parserBench.ts"),
          formats: [format],
          name: "parserBench",
        },
      },
    }),
  );
  return result.output[0].code;
}

function print(engine, rows, target) {
  console.log(`\n${engine}`);
  for (const r of rows) {
    const verdict = r.medianMs < target ? "under" : "OVER";
    console.log(
      `  ${r.name.padEnd(28)} median ${r.medianMs.toFixed(3).padStart(7)} ms/call` +
        `  (${((r.medianMs / target) * 100).toFixed(1)} % of the ${target} ms target, ${verdict})` +
        `  ${(r.medianMs / r.peerMs).toFixed(1)}× the line-splitting peer (${r.peerMs.toFixed(4)} ms)` +
        `  [${r.detail}; ${r.calls} calls]`,
    );
  }
}

const dir = await mkdtemp(join(tmpdir(), "parser-bench-"));
try {
  const esm = await bundle("es");
  const file = join(dir, "parserBench.mjs");
  await writeFile(file, esm);
  const bench = await import(pathToFileURL(file).href);
  print(`Node ${process.version}`, bench.runParserBench(), bench.TARGET_MS);

  if (!process.argv.includes("--node-only")) {
    const playwright = await load("playwright-core");
    const { chromium } = playwright.default ?? playwright;
    const browser = await chromium.launch({
      executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
      headless: true,
    });
    try {
      const page = await browser.newPage();
      await page.addScriptTag({ content: await bundle("iife") });
      const { rows, target, agent } = await page.evaluate(() => ({
        rows: globalThis.parserBench.runParserBench(),
        target: globalThis.parserBench.TARGET_MS,
        agent: navigator.userAgent.match(/Chrome\/[\d.]+/)?.[0] ?? "Chromium",
      }));
      print(`Chromium (${agent}, headless)`, rows, target);
    } finally {
      await browser.close();
    }
  }
} finally {
  await rm(dir, { recursive: true, force: true });
}
