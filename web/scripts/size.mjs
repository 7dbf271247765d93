// Prints the gzipped size of the script each page loads before it can show anything
// (entry chunk, the page's modules and their static imports) and checks the budgets.
import { readFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join } from "node:path";

const DIST = new URL("../dist/", import.meta.url).pathname;
// The build moves Vite's manifest out of dist/ (vite.config.ts).
const MANIFEST = new URL("../dist-meta/manifest.json", import.meta.url).pathname;
const KIB = 1024;
// React pages are mounted by shell/mountApp.tsx, which the entry loads beside the page.
const REACT = "shell/mountApp.tsx";
const pages = [
  { name: "sortie (/output/*)", srcs: [REACT, "outputs/OutputPage.tsx"], budgetKiB: 120 },
  { name: "régie (/)", srcs: [REACT, "control/ControlRoomPage.tsx"], budgetKiB: 450 },
  { name: "télécommande (/remote)", srcs: [REACT, "remote/RemotePage.tsx"] },
  { name: "cloud", srcs: [REACT, "cloud/CloudHomePage.tsx"] },
  { name: "paroles (/follow)", srcs: ["follow/startFollowPage.ts"], budgetKiB: 40 },
];

const manifest = JSON.parse(readFileSync(MANIFEST, "utf8"));
const entryKey = Object.keys(manifest).find((k) => manifest[k].isEntry);

function staticClosure(key, seen = new Set()) {
  if (seen.has(key)) return seen;
  seen.add(key);
  for (const dep of manifest[key].imports ?? []) staticClosure(dep, seen);
  return seen;
}

const gz = (file) => gzipSync(readFileSync(join(DIST, file)), { level: 9 }).length;
let failed = false;
for (const page of pages) {
  const missing = page.srcs.filter((src) => !manifest[src]);
  if (missing.length > 0) {
    console.log(`${page.name}: module ${missing.join(", ")} not in the build`);
    failed = true;
    continue;
  }
  const chunks = new Set([entryKey, ...page.srcs].flatMap((key) => [...staticClosure(key)]));
  const bytes = [...chunks].reduce((sum, k) => sum + gz(manifest[k].file), 0);
  const kib = bytes / KIB;
  const over = page.budgetKiB !== undefined && kib > page.budgetKiB;
  failed ||= over;
  const budget =
    page.budgetKiB === undefined ? "" : ` (budget ${page.budgetKiB} KiB${over ? ", OVER" : ""})`;
  console.log(
    `${page.name}: ${kib.toFixed(1)} KiB gzipped script in ${chunks.size} chunks${budget}`,
  );
}
process.exit(failed ? 1 : 0);
