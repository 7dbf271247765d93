#!/usr/bin/env node
// First paint on a weak machine: /output/main and /stage opened with the CPU slowed 4× (Chromium's
// throttling) while a song slide is on air over the animated theme; navigation to the first frame
// that draws the slide's text, each load in a fresh browser context (nothing cached).
//   node bench/render/firstPaint.mjs [--loads N] [--slowdown X]
// Needs the relay binary (build/server/tavelunelive-server) and the built client (web/dist).
import { execFileSync } from "node:child_process";
import { cpus, loadavg } from "node:os";
import { join } from "node:path";
import {
  launchChromium,
  load,
  numberArg,
  relayClient,
  requireBuilt,
  songState,
  startRelay,
  WEB,
} from "../shared/benchTools.mjs";

const LOADS = numberArg("loads", 5);
const SLOWDOWN = numberArg("slowdown", 4);
const TARGET_MS = 1500;
/** How long Chromium may take to report the first contentful paint. */
const CONTENTFUL_WAIT_MS = 10_000;
const PAGES = [
  { path: "/output/main", viewport: { width: 1920, height: 1080 } },
  { path: "/stage", viewport: { width: 1280, height: 720 } },
];
/** The on-air slide's second line holds this, on both pages. */
const MARKER = "pécheur (7)";

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const ms = (x) => `${x.toFixed(0)} ms`;

requireBuilt();

// In the page from its first script: when the marker first is in the document, and when the
// frame that draws it is done (a task posted from that frame's animation-frame callback).
function paintProbe(marker) {
  const probe = (window.__firstPaint = {});
  const seen = () => {
    if (!document.body?.textContent?.includes(marker)) return;
    observer.disconnect();
    probe.inDom = performance.now();
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => (probe.painted = performance.now());
      channel.port2.postMessage(0);
    });
  };
  const observer = new MutationObserver(seen);
  observer.observe(document, {
    childList: true,
    subtree: true,
    characterData: true,
  });
}

async function loadOnce(browser, base, { path, viewport }) {
  const context = await browser.newContext({
    viewport,
    serviceWorkers: "block",
  });
  await context.addInitScript(paintProbe, MARKER);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: SLOWDOWN });
  await page.goto(`${base}${path}`);
  await page.waitForFunction(
    () => window.__firstPaint.painted !== undefined,
    null,
    {
      timeout: 30_000,
    },
  );
  // Chromium counts text under an opacity animation run by the compositor as
  // contentful only once the main thread paints it again, at the end of the
  // slide's fade: the entry may come after the frame measured above.
  const contentful = await page
    .waitForFunction(
      () =>
        performance.getEntriesByName("first-contentful-paint")[0]?.startTime,
      null,
      { timeout: CONTENTFUL_WAIT_MS },
    )
    .then((h) => h.jsonValue())
    .catch(() => NaN);
  const figures = {
    ...(await page.evaluate(() => window.__firstPaint)),
    contentful,
  };
  await context.close();
  return figures;
}

function outputScriptSize() {
  const out = execFileSync("node", [join(WEB, "scripts/size.mjs")], {
    encoding: "utf8",
  });
  return out
    .split("\n")
    .filter((l) => /^(sortie|output)/i.test(l))
    .join("; ");
}

const WebSocket = await load("ws");
const relay = await startRelay();
const browser = await launchChromium();
try {
  const control = await relayClient(WebSocket, relay.base, "control");
  const state = songState(7, "aurora", Date.now());
  state.stage.timer = { running: true, startedAt: Date.now(), elapsedMs: 0 };
  control.send(JSON.stringify({ type: "state", state }));

  console.log(
    `First paint with the CPU slowed ${SLOWDOWN}×, a song slide on air over the "aurora" theme; ` +
      `Chromium ${browser.version()} headless, each load in a fresh context; ${cpus().length} cores\n`,
  );
  for (const page of PAGES) {
    const loads = [];
    for (let i = 0; i < LOADS; i++)
      loads.push(await loadOnce(browser, relay.base, page));
    const painted = median(loads.map((l) => l.painted));
    console.log(
      `  ${page.path.padEnd(14)} navigation → slide painted median ${ms(painted)} ` +
        `(max ${ms(Math.max(...loads.map((l) => l.painted)))}; in the document ${ms(median(loads.map((l) => l.inDom)))}, ` +
        `first contentful paint ${ms(median(loads.map((l) => l.contentful)))})   target ≤ ${TARGET_MS} ms ` +
        `${painted <= TARGET_MS ? "within target" : "MISSED"}`,
    );
  }
  console.log(
    `\n  output pages' first-load script (npm run size): ${outputScriptSize()}`,
  );
  console.log(
    `  load average ${loadavg()[0].toFixed(1)} at the end of the run`,
  );
  control.close();
} finally {
  await browser.close();
  relay.stop();
}
