#!/usr/bin/env node
// Rendering benchmark of the main output page in Debian's Chromium, against the real relay.
//   node bench/render/run.mjs [--seconds N] [--theme ID] [--switches N]
// Needs the relay binary (build/server/tavelunelive-server) and the built client (web/dist).
import { performance } from "node:perf_hooks";
import {
  frameOfLayer,
  launchChromium,
  load,
  relayClient,
  requireBuilt,
  songState,
  startRelay,
} from "../shared/benchTools.mjs";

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
const MARK = "tvl-bench-second-";

const now = () => performance.timeOrigin + performance.now();
let stamp = Date.now();

const liveState = (index) => songState(index, THEME, ++stamp);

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

requireBuilt();

const WebSocket = await load("ws");
const relay = await startRelay();
const browser = await launchChromium();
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
    const framed = frameOfLayer(page, id);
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
