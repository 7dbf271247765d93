#!/usr/bin/env node
// What the output pages cost at rest and how smoothly they move, in Debian's Chromium drawing in
// software at 1920 × 1080, against the real relay.
//   node bench/render/cost.mjs [--seconds N] [--rounds N] [--theme ID]
// Needs the relay binary (build/server/tavelunelive-server) and the built client (web/dist).
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join } from "node:path";
import { performance } from "node:perf_hooks";
import {
  load,
  relayClient,
  requireBuilt,
  songState,
  startRelay,
  WEB,
} from "../shared/benchTools.mjs";

const arg = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const SECONDS = Number(arg("seconds", 4));
const ROUNDS = Number(arg("rounds", 3));
const THEME = arg("theme", "aurora");
/** Only the cases whose label matches (the two blank pages are always measured). */
const ONLY = new RegExp(arg("only", ""));
const VIEWPORT = { width: 1920, height: 1080 };
/** After the page shows its slide: fonts, the entering motion and the first tiles are done. */
const SETTLE_MS = 1500;
/** Slide changes back to back while measuring transitions: each as long as the transition. */
const CHANGE_EVERY_MS = 550;
const TARGETS = { animatedCpu: 15, stillCpu: 2, fps: 30 };
const TICKS_PER_S = Number(execFileSync("getconf", ["CLK_TCK"]).toString());
/** Software drawing and compositing, as on a machine without working GPU acceleration. */
const SOFTWARE_ARGS = [
  "--disable-gpu",
  "--disable-gpu-compositing",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

const PICTURE_FILE = join(WEB, "e2e/fixtures/vitrail.png");
/** Filled in once the picture is uploaded to the relay. */
const BACKGROUNDS = {
  animated: { type: "preset", id: THEME },
  still: { type: "color", color: "#101830" },
  picture: { type: "image", url: "" },
};
/** A blank page: what the browser costs with nothing to draw, the peer of the CPU figures. */
const BLANK = `data:text/html,${encodeURIComponent(
  `<body style="margin:0;background:#000"><div id="d" style="width:2px;height:2px"></div></body>`,
)}`;
/** A blank page with one tiny element moved every frame: the frame rate the machine allows. */
const TICKING = `data:text/html,${encodeURIComponent(
  `<body style="margin:0;background:#000"><div id="d" style="width:2px;height:2px;background:#111"></div>` +
    `<script>const d=document.getElementById("d");let x=0;` +
    `(function f(){d.style.transform="translateX("+(x++%2)+"px)";requestAnimationFrame(f)})()</script></body>`,
)}`;

/** The relay, where the output pages come from. */
const RELAY = "relay";
const CASES = [
  { label: "blank page (CPU peer)", url: BLANK, ready: "#d" },
  { label: "2 px moving (frame-rate peer)", url: TICKING, ready: "#d" },
  ...Object.keys(BACKGROUNDS).map((bg) => ({
    label: `main, ${bg}`,
    url: RELAY,
    path: "/output/main",
    bg,
  })),
  ...["stream", "lower-third", "chroma"].map((kind) => ({
    label: kind,
    url: RELAY,
    path: `/output/${kind}`,
    bg: "animated",
  })),
  { label: "stage", url: RELAY, path: "/stage", bg: "animated", ready: "body" },
  {
    label: "remote (still previews)",
    url: RELAY,
    path: "/remote",
    bg: "animated",
    ready: "body",
  },
].filter((c, i) => i < 2 || ONLY.test(c.label));

/** Every Chromium process started by this script, by its kind. */
function chromiumTicks() {
  const parents = new Map();
  const stats = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      // The command name is in parentheses and may hold spaces: fields start after it.
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(name), Number(fields[1]));
      stats.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  const mine = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0)
      if (p === process.pid) return true;
    return false;
  };
  const ticks = { renderer: 0, gpu: 0, browser: 0 };
  for (const [pid, t] of stats) {
    if (pid === process.pid || !mine(pid)) continue;
    let cmd;
    try {
      cmd = readFileSync(`/proc/${pid}/cmdline`, "utf8");
    } catch {
      continue;
    }
    if (!/chrom/.test(cmd.split("\0")[0])) continue;
    const type = /--type=([\w-]+)/.exec(cmd)?.[1];
    ticks[
      type === "renderer"
        ? "renderer"
        : type === "gpu-process"
          ? "gpu"
          : "browser"
    ] += t;
  }
  return ticks;
}

/** Frames the display compositor drew, from a trace of the whole browser. */
const FRAME_EVENT = "Display::FrameDisplayed";
const FRAME_CATEGORIES = ["disabled-by-default-display.framedisplayed"];
function framesIn(trace) {
  return (trace.traceEvents ?? trace).filter((e) => e.name === FRAME_EVENT)
    .length;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

requireBuilt();
const { chromium } = await load("playwright-core");
const WebSocket = await load("ws");
const relay = await startRelay();
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
  headless: true,
  args: SOFTWARE_ARGS,
});
const upload = await fetch(`${relay.base}/api/media`, {
  method: "POST",
  headers: { "Content-Type": "image/png" },
  body: readFileSync(PICTURE_FILE),
});
if (!upload.ok) throw new Error(`picture upload refused: ${upload.status}`);
BACKGROUNDS.picture.url = (await upload.json()).url;
let stamp = Date.now();
const control = await relayClient(WebSocket, relay.base, "control");
let slide = 0;
const publish = (bg, transition = "fade") => {
  const state = songState(++slide, THEME, ++stamp);
  control.send(
    JSON.stringify({
      type: "state",
      state: { ...state, background: bg, transition },
    }),
  );
};

/** CPU (% of one core) of each kind of process and frames per second over `ms`. */
async function measure(page, ms, during = async () => {}) {
  await browser.startTracing(page, { categories: FRAME_CATEGORIES });
  const t0 = performance.now();
  const a = chromiumTicks();
  await Promise.all([page.waitForTimeout(ms), during()]);
  const b = chromiumTicks();
  const s = (performance.now() - t0) / 1000;
  const frames = framesIn(JSON.parse((await browser.stopTracing()).toString()));
  const cpu = Object.fromEntries(
    Object.keys(a).map((k) => [k, ((b[k] - a[k]) / TICKS_PER_S / s) * 100]),
  );
  cpu.total = cpu.renderer + cpu.gpu + cpu.browser;
  return { cpu, fps: frames / s };
}

async function openCase(c) {
  const context = await browser.newContext({
    viewport: VIEWPORT,
    serviceWorkers: "block",
  });
  const page = await context.newPage();
  if (c.url === RELAY) {
    publish(BACKGROUNDS[c.bg]);
    await page.goto(`${relay.base}${c.path}`);
    // Stream kinds key their layer by the slide and the look ("bench-3-lt").
    const layer = `[data-layer="bench-${slide}"], [data-layer^="bench-${slide}-"]`;
    await page.locator(c.ready ?? layer).waitFor({ timeout: 60_000 });
  } else {
    await page.goto(c.url);
    await page.locator(c.ready).waitFor();
  }
  await page.waitForTimeout(SETTLE_MS);
  return { context, page };
}

const results = new Map(CASES.map((c) => [c.label, []]));
const transitions = new Map();
const TRANSITION_CASES = ["fade", "slide", "zoom"].flatMap((t) =>
  ["animated", "still"].map((bg) => ({
    label: `main, ${t} over ${bg}`,
    t,
    bg,
  })),
);
for (const t of TRANSITION_CASES) transitions.set(t.label, []);

try {
  for (let round = 1; round <= ROUNDS; round++) {
    for (const c of CASES) {
      process.stderr.write(`  ${c.label}\n`);
      const { context, page } = await openCase(c);
      results.get(c.label).push(await measure(page, SECONDS * 1000));
      if (c.path === "/output/main" && c.bg !== "picture") {
        for (const t of TRANSITION_CASES.filter((x) => x.bg === c.bg)) {
          const changes = Math.max(
            2,
            Math.round((SECONDS * 1000) / CHANGE_EVERY_MS),
          );
          const r = await measure(page, changes * CHANGE_EVERY_MS, async () => {
            for (let i = 0; i < changes; i++) {
              publish(BACKGROUNDS[c.bg], t.t);
              await page.waitForTimeout(CHANGE_EVERY_MS);
            }
          });
          transitions.get(t.label).push(r);
        }
      }
      await context.close();
    }
    process.stderr.write(`round ${round} of ${ROUNDS} done\n`);
  }

  const agent = browser.version();
  console.log(
    `Output pages at ${VIEWPORT.width} × ${VIEWPORT.height}, Chromium ${agent} headless, software ` +
      `drawing and compositing; "${THEME}" as the animated theme`,
  );
  console.log(
    `CPU as % of one core (renderer, GPU process, browser and its helpers), medians of ${ROUNDS} ` +
      `rounds of ${SECONDS} s each; frames drawn per second by the display compositor\n`,
  );
  const blankCpu = median(results.get(CASES[0].label).map((r) => r.cpu.total));
  const blankFps = median(results.get(CASES[1].label).map((r) => r.fps));
  const pad = (s, n) => String(s).padStart(n);
  const row = (label, rs, target) => {
    const m = (k) => median(rs.map((r) => r.cpu[k]));
    const fps = median(rs.map((r) => r.fps));
    console.log(
      [
        label.padEnd(30),
        pad(m("renderer").toFixed(1), 9),
        pad(m("gpu").toFixed(1), 7),
        pad(m("browser").toFixed(1), 8),
        pad(m("total").toFixed(1), 7),
        pad(`${(m("total") / blankCpu).toFixed(1)}×`, 9),
        pad(fps.toFixed(0), 5),
        pad(`${(fps / blankFps).toFixed(2)}×`, 8),
        target ? `  target ${target}` : "",
      ].join(" "),
    );
  };
  console.log(
    `${"".padEnd(30)} ${pad("renderer", 9)} ${pad("GPU", 7)} ${pad("browser", 8)} ${pad("total", 7)} ` +
      `${pad("vs blank", 9)} ${pad("fps", 5)} ${pad("vs peer", 8)}`,
  );
  for (const c of CASES) {
    const target =
      c.bg === "animated" && c.path === "/output/main"
        ? `≤ ${TARGETS.animatedCpu} %`
        : c.path === "/output/main"
          ? `≤ ${TARGETS.stillCpu} %`
          : "";
    row(c.label, results.get(c.label), target);
  }
  console.log(
    `(An animated theme draws a frame once a blob has moved enough to change the picture: ` +
      `node bench/render/themeSteps.mjs compares that with a steady 30 frames a second.)`,
  );
  console.log(
    `\nDuring transitions (a slide change every ${CHANGE_EVERY_MS} ms):`,
  );
  for (const [label, rs] of transitions) row(label, rs, `≥ ${TARGETS.fps} fps`);
  console.log(
    `\nload average ${loadavg()
      .map((x) => x.toFixed(1))
      .join(" ")}`,
  );
} finally {
  control.close();
  await browser.close();
  relay.stop();
}
