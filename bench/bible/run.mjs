// Bible import and search benchmark, in Node and in headless Chromium (Debian's, as the browser
// tests use). Prints medians next to the targets and next to a plain full-fold search.
//
//   node bench/bible/run.mjs [--runs N] [--room]
//
// Reads the real Bible files from shared/data/bibles/ in a folder above the repository.

import { readFileSync, readdirSync, existsSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import vm from "node:vm";
import { bundleIife } from "../shared/benchTools.mjs";
import { measureRoom } from "./roomBench.mjs";

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = join(HERE, "../..");
const WEB = join(ROOT, "web");
// shared/data/bibles in a folder above the checkout (beside the main one, or above a worktree).
function sharedBibles() {
  for (let dir = dirname(ROOT); ; dir = dirname(dir)) {
    const candidate = join(dir, "shared/data/bibles");
    if (existsSync(candidate) || dirname(dir) === dir) return candidate;
  }
}
const BIBLES = sharedBibles();
const IMPORT_TARGET_MS = 400;
const SEARCH_TARGET_MS = 16;
const runsArg = process.argv.indexOf("--runs");
// --room: only the control room figures (the readers and the search alone are skipped).
const ROOM_ONLY = process.argv.includes("--room");
const IMPORT_RUNS = runsArg > 0 ? Number(process.argv[runsArg + 1]) : 7;
const SEARCH_RUNS = IMPORT_RUNS * 3;

// Complete Bibles first; the others are timed for information.
const FILES = [
  { key: "LSG", file: "zefania/fra-lsg1910.zefania.xml", complete: true },
  { key: "KJV", file: "zefania/eng-kjv.zefania.xml", complete: true },
  { key: "OST", file: "zefania/fra-ostervald1877.zefania.xml", complete: true },
  { key: "EPO", file: "json/epo-esperanto1926.thiagobodruk.json", complete: true },
  { key: "WEB", folder: "usfm/eng-web", complete: true },
  { key: "OEB", file: "osis/eng-us-oeb.osis.xml", complete: false },
  { key: "RV1858", file: "plain-xml/spa-rv1858-nt.beblia.xml", complete: false },
  { key: "WLC", file: "osis/hbo-wlc-ruth.osis.xml", complete: false },
];
const SEARCHES = [
  { key: "LSG", query: "paix coeur" },
  { key: "LSG", query: "Éternel berger" },
  { key: "LSG", query: "amour prochain" },
  { key: "LSG", query: "l'esprit saint" },
  { key: "LSG", query: "xyz qwv" },
  { key: "OST", query: "grâce foi" },
  // The panel's queries over the Bible that prints "cœur": ligatures folded in the patterns.
  { key: "OST", query: "paix cœur" },
  { key: "OST", query: "berger" },
  { key: "OST", query: "amour" },
  { key: "KJV", query: "amour" },
];

if (!existsSync(BIBLES)) {
  console.log(`No Bible files at ${BIBLES}: nothing to measure.`);
  process.exit(0);
}

const sources = FILES.map((entry) => {
  if (entry.file) {
    return { ...entry, name: entry.file, texts: [readFileSync(join(BIBLES, entry.file), "utf8")] };
  }
  const folder = join(BIBLES, entry.folder);
  const names = readdirSync(folder)
    .filter((n) => n.endsWith(".usfm"))
    .sort();
  return {
    ...entry,
    name: `${entry.folder}/ (${names.length} files)`,
    texts: names.map((n) => readFileSync(join(folder, n), "utf8")),
  };
});

function bundle() {
  return bundleIife({
    root: HERE,
    entry: join(HERE, "benchEntry.ts"),
    name: "BibleBench",
    fileName: "bible-bench.js",
  });
}

async function measure(call) {
  const rows = [];
  for (const source of sources) {
    const r = await call("timeImport", [
      source.key,
      source.name.split("/").pop(),
      source.texts,
      IMPORT_RUNS,
    ]);
    rows.push({ kind: "import", source, ...r });
  }
  for (const search of SEARCHES) {
    const r = await call("timeSearch", [search.key, search.query, SEARCH_RUNS]);
    rows.push({ kind: "search", search, ...r });
  }
  return rows;
}

function report(engine, rows) {
  console.log(`\n== ${engine}`);
  for (const row of rows) {
    if (row.kind === "import") {
      const { source } = row;
      const target = source.complete
        ? `target ≤ ${IMPORT_TARGET_MS} ms${row.ms > IMPORT_TARGET_MS ? "  OVER" : ""}`
        : "partial Bible, no target";
      console.log(
        `import ${source.key.padEnd(7)} ${row.format.padEnd(8)} ${String(row.verses).padStart(6)} verses  ` +
          `median ${row.ms.toFixed(1).padStart(6)} ms  (${target})  ${source.name}`,
      );
    } else {
      const { search } = row;
      const over = row.ms > SEARCH_TARGET_MS ? "  OVER" : "";
      console.log(
        `search ${search.key.padEnd(7)} ${JSON.stringify(search.query).padEnd(18)} ${String(row.hits).padStart(4)} hits  ` +
          `median ${row.ms.toFixed(2).padStart(6)} ms  (target ≤ ${SEARCH_TARGET_MS} ms${over})  ` +
          `full-fold scan ${row.plainMs.toFixed(1)} ms, ×${(row.plainMs / row.ms).toFixed(1)}  ` +
          `same results: ${row.identical ? "yes" : "NO"}`,
      );
    }
  }
}

const require = createRequire(join(WEB, "package.json"));
const { chromium } = require("playwright");

if (!ROOM_ONLY) {
  const code = await bundle();
  vm.runInThisContext(code);
  const nodeBench = globalThis.BibleBench;
  report(`Node ${process.version}`, await measure(async (fn, args) => nodeBench[fn](...args)));

  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
    headless: true,
  });
  try {
    const page = await browser.newPage();
    await page.addScriptTag({ content: code });
    const rows = await measure((fn, args) =>
      page.evaluate(([f, a]) => globalThis.BibleBench[f](...a), [fn, args]),
    );
    report(`Chromium ${browser.version()}`, rows);
  } finally {
    await browser.close();
  }
}

const pathsOf = (entry) =>
  entry.file
    ? [join(BIBLES, entry.file)]
    : readdirSync(join(BIBLES, entry.folder))
        .filter((n) => n.endsWith(".usfm"))
        .map((n) => join(BIBLES, entry.folder, n));
const byKey = (key) => FILES.find((f) => f.key === key);
const BUILD = process.env.TAVELUNE_BUILD_DIR ?? join(ROOT, "build");
await measureRoom({
  chromium,
  binary: join(BUILD, "server", "tavelunelive-server"),
  staticDir: process.env.TAVELUNE_STATIC_DIR ?? join(WEB, "dist"),
  // Codes of their own, so that no replacement question is open while the import is timed.
  complete: FILES.filter((f) => f.complete).map((f) => ({
    key: f.key,
    paths: pathsOf(f),
    code: `${f.key}X`,
  })),
  // The two complete French Bibles and the KJV, in place of the demonstration LSG and KJV.
  searchSet: [
    { code: "LSG", paths: pathsOf(byKey("LSG")) },
    { code: "OST", paths: pathsOf(byKey("OST")) },
    { code: "KJV", paths: pathsOf(byKey("KJV")) },
  ],
  queries: ["paix cœur", "berger", "amour"],
  runs: Math.max(3, Math.ceil(IMPORT_RUNS / 2)),
});
