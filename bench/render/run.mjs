#!/usr/bin/env node
// Rendering benchmark of the main output page in Debian's Chromium, against the real relay.
//   node bench/render/run.mjs [--seconds N] [--theme ID] [--switches N]
// Needs the relay binary (build/server/tavelunelive-server) and the built client (web/dist).
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { performance } from "node:perf_hooks";
import { fileURLToPath, pathToFileURL } from "node:url";

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = join(HERE, "../..");
const WEB = join(ROOT, "web");
const SERVER_BIN =
  process.env.TAVELUNE_SERVER_BIN ??
  join(
    process.env.TAVELUNE_BUILD_DIR ?? join(ROOT, "build"),
    "server",
    "tavelunelive-server",
  );
const STATIC_DIR = process.env.TAVELUNE_STATIC_DIR ?? join(WEB, "dist");
const fromWeb = createRequire(join(WEB, "package.json"));
const load = async (name) => {
  const mod = await import(pathToFileURL(fromWeb.resolve(name)).href);
  return mod.default ?? mod;
};

const arg = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const SECONDS = Number(arg("seconds", 5));
const THEME = arg("theme", "aurora");
const SWITCHES = Number(arg("switches", 20));
const VIEWPORT = { width: 1920, height: 1080 };
/** Let the entering transitions (0.55 s) finish before each slide change. */
const SETTLE_MS = 700;
const START_TIMEOUT_MS = 10_000;
const MARK = "tvl-bench-second-";

const now = () => performance.timeOrigin + performance.now();
let stamp = Date.now();

function liveState(index) {
  return {
    program: {
      id: `bench-${index}`,
      kind: "song",
      section: index % 2 ? "chorus" : "verse",
      label: index % 2 ? "Refrain" : "Couplet 1",
      text: {
        lines: [
          "Grâce infinie, ô quel beau son",
          `Qui sauva le pécheur (${index})`,
        ],
      },
    },
    next: null,
    programAt: Date.now(),
    blackout: false,
    logo: false,
    dualLook: true,
    transition: "fade",
    background: { type: "preset", id: THEME },
    item: null,
    index: 0,
    stage: {
      message: "",
      timer: { running: false, startedAt: null, elapsedMs: 0 },
    },
    brand: { name: "TaveluneLive", tagline: "Bienvenue" },
    updatedAt: ++stamp,
  };
}

async function startRelay() {
  const dataDir = mkdtempSync(join(tmpdir(), "tavelune-bench-"));
  const child = spawn(
    SERVER_BIN,
    [
      "--port",
      "0",
      "--bind",
      "127.0.0.1",
      "--static",
      STATIC_DIR,
      "--data",
      dataDir,
    ],
    { stdio: ["ignore", "pipe", "pipe"] },
  );
  const port = await new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(
      () => reject(new Error(`relay did not start: ${out}`)),
      START_TIMEOUT_MS,
    );
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = /listening on port (\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve(Number(m[1]));
      }
    });
    child.on("exit", (code) =>
      reject(new Error(`relay exited with ${code}: ${out}`)),
    );
  });
  const stop = () => {
    child.kill("SIGTERM");
    rmSync(dataDir, { recursive: true, force: true });
  };
  return { base: `http://127.0.0.1:${port}`, stop };
}

/** A socket client of the relay; `onState` sees every relayed state. */
async function relayClient(WebSocket, base, role, onState = () => {}) {
  const ws = new WebSocket(`${base.replace(/^http/, "ws")}/ws`);
  await new Promise((resolve, reject) => {
    ws.once("open", resolve);
    ws.once("error", reject);
  });
  const welcomed = new Promise((resolve) =>
    ws.on("message", (data) => {
      const msg = JSON.parse(data.toString());
      if (msg.type === "welcome") resolve();
      if (msg.type === "state") onState(msg.state, now());
    }),
  );
  ws.send(JSON.stringify({ type: "hello", role }));
  await welcomed;
  return ws;
}

/** "Paint" events of the page between consecutive "TimeStamp" marks of the trace. */
function paintCounts(trace) {
  const events = trace.traceEvents ?? trace;
  const marks = events
    .filter(
      (e) => e.name === "TimeStamp" && e.args?.data?.message?.startsWith(MARK),
    )
    .map((e) => e.ts)
    .sort((a, b) => a - b);
  const paints = events.filter((e) => e.name === "Paint").map((e) => e.ts);
  return marks
    .slice(1)
    .map((to, i) => paints.filter((t) => t >= marks[i] && t < to).length);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const max = (xs) => Math.max(...xs);
const fmt = (ms) => `${ms.toFixed(1)} ms`;

for (const [what, path] of [
  ["relay binary", SERVER_BIN],
  ["built client", join(STATIC_DIR, "index.html")],
]) {
  if (!existsSync(path)) {
    console.error(
      `${what} not found at ${path}: build it first (bash scripts/setup.sh, or cd web && npx vite build)`,
    );
    process.exit(1);
  }
}

const WebSocket = await load("ws");
const { chromium } = await load("playwright-core");
const relay = await startRelay();
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
  headless: true,
});
try {
  const arrivals = new Map();
  const control = await relayClient(WebSocket, relay.base, "control");
  // The peer: the same states as a plain socket reader receives them from the relay.
  const reader = await relayClient(
    WebSocket,
    relay.base,
    "output",
    (state, at) => arrivals.set(state.program?.id, at),
  );
  control.send(JSON.stringify({ type: "state", state: liveState(0) }));

  const context = await browser.newContext({
    viewport: VIEWPORT,
    serviceWorkers: "block",
  });
  const page = await context.newPage();
  await page.goto(`${relay.base}/output/main`);
  await page.locator('[data-layer="bench-0"]').waitFor();
  const agent = await page.evaluate(
    () => navigator.userAgent.match(/Chrome\/[\d.]+/)?.[0],
  );

  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const metrics = async () =>
    Object.fromEntries(
      (await cdp.send("Performance.getMetrics")).metrics.map((m) => [
        m.name,
        m.value,
      ]),
    );

  console.log(
    `Main output, ${VIEWPORT.width} × ${VIEWPORT.height}, lively "${THEME}" theme, song slide`,
  );
  console.log(`Chromium ${agent ?? ""} headless; first slide shown at 0 s\n`);
  // Paints are not among the performance metrics: they are counted in a timeline trace.
  await browser.startTracing(page, { categories: ["devtools.timeline"] });
  const mark = (s) =>
    page.evaluate((label) => console.timeStamp(label), `${MARK}${s}`);
  const samples = [await metrics()];
  await mark(0);
  for (let s = 1; s <= SECONDS; s++) {
    await page.waitForTimeout(1000);
    await mark(s);
    samples.push(await metrics());
  }
  const paintsPerSecond = paintCounts(
    JSON.parse((await browser.stopTracing()).toString()),
  );

  console.log(
    "  second   layouts/s   style recalcs/s   paints/s   script heap",
  );
  for (let s = 1; s <= SECONDS; s++) {
    const [a, b] = [samples[s - 1], samples[s]];
    const row = [
      `${s - 1}–${s}`.padStart(8),
      String(b.LayoutCount - a.LayoutCount).padStart(11),
      String(b.RecalcStyleCount - a.RecalcStyleCount).padStart(17),
      String(paintsPerSecond[s - 1]).padStart(10),
      `${(b.JSHeapUsedSize / 2 ** 20).toFixed(1)} MiB used of ${(b.JSHeapTotalSize / 2 ** 20).toFixed(1)}`.padStart(
        24,
      ),
    ];
    console.log(row.join(" "));
  }

  const running = await page.evaluate(
    () =>
      document
        .getAnimations()
        .filter((a) => a instanceof CSSAnimation && a.playState === "running")
        .length,
  );
  console.log(`  theme drifts still running at ${SECONDS} s: ${running}`);

  // Published state → the first frame that holds the new slide, against the relay's delivery
  // of the same state to a plain socket reader.
  const toDom = [];
  const toFrame = [];
  const toReader = [];
  for (let i = 1; i <= SWITCHES; i++) {
    const id = `bench-${i}`;
    const framed = page.evaluate(
      (id) =>
        new Promise((resolve) => {
          const seen = () => {
            if (!document.querySelector(`[data-layer="${id}"]`)) return false;
            observer.disconnect();
            const inDom = performance.timeOrigin + performance.now();
            // The callback runs at the start of the frame that first draws the new layer.
            requestAnimationFrame(() =>
              resolve({
                inDom,
                frame: performance.timeOrigin + performance.now(),
              }),
            );
            return true;
          };
          const observer = new MutationObserver(seen);
          if (!seen())
            observer.observe(document.body, { childList: true, subtree: true });
        }),
      id,
    );
    await page.waitForTimeout(50); // the observer is in place
    const sentAt = now();
    control.send(JSON.stringify({ type: "state", state: liveState(i) }));
    const { inDom, frame } = await framed;
    toDom.push(inDom - sentAt);
    toFrame.push(frame - sentAt);
    toReader.push(arrivals.get(id) - sentAt);
    await page.waitForTimeout(SETTLE_MS);
  }
  const final = await metrics();
  console.log(
    `\n  published state → first frame of the new slide, ${SWITCHES} changes:`,
  );
  console.log(
    `    output page, first frame   median ${fmt(median(toFrame))}, max ${fmt(max(toFrame))}`,
  );
  console.log(
    `    output page, slide in the document   median ${fmt(median(toDom))}, max ${fmt(max(toDom))}`,
  );
  console.log(
    `    relay → plain socket reader (peer)   median ${fmt(median(toReader))}, max ${fmt(max(toReader))}`,
  );
  console.log(
    `    ratio of medians   ${(median(toFrame) / median(toReader)).toFixed(1)}×`,
  );
  console.log(
    `  script heap after the changes: ${(final.JSHeapUsedSize / 2 ** 20).toFixed(1)} MiB used`,
  );
  control.close();
  reader.close();
} finally {
  await browser.close();
  relay.stop();
}
