#!/usr/bin/env node
// Sync latency in Debian's Chromium: how long a publish of a control page takes to be applied in
// an output page, through the real relay on loopback, against the broadcast channel (two pages
// of one browser context, no relay) as the peer measured in the same run.
//   node bench/sync/run.mjs [--publishes N]
// Needs the relay binary (build/server/tavelunelive-server) and the built client (web/dist).
import { mkdtempSync, rmSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, resolve } from "node:path";
import {
  launchChromium,
  load,
  requireBuilt,
  startRelay,
  WEB,
} from "../shared/benchTools.mjs";

const arg = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const PUBLISHES = arg("publishes", 100);
const SONG_SLIDES = 12;
const DEAD_SERVER = "http://127.0.0.1:9";
// The harness page of the sync browser tests: the real sync client, a control or output role.
const HARNESS_ROOT = join(WEB, "e2e", "harness");
const HARNESS_PATH = "/__harness/";
const CONTENT_TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
};

requireBuilt();

async function buildHarness() {
  const { build } = await load("vite");
  const outDir = mkdtempSync(join(tmpdir(), "tavelune-sync-bench-"));
  await build({
    configFile: false,
    root: HARNESS_ROOT,
    base: HARNESS_PATH,
    logLevel: "warn",
    mode: "production",
    build: { outDir, emptyOutDir: true, target: "es2022", minify: false },
  });
  return outDir;
}

// Over the network on loopback, as real pages are (Chromium refuses a fulfilled page's sockets
// to loopback).
async function serveHarness(outDir) {
  const server = createServer((req, res) => {
    const pathname = new URL(req.url ?? "/", "http://x").pathname;
    const rest = pathname.startsWith(HARNESS_PATH)
      ? pathname.slice(HARNESS_PATH.length)
      : "";
    const file = resolve(outDir, rest || "index.html");
    if (!pathname.startsWith(HARNESS_PATH) || !file.startsWith(outDir + "/")) {
      res.writeHead(404).end();
      return;
    }
    readFile(file).then(
      (body) =>
        res
          .writeHead(200, {
            "content-type":
              CONTENT_TYPES[extname(file)] ?? "application/octet-stream",
          })
          .end(body),
      () => res.writeHead(404).end(),
    );
  });
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((done) => server.close(() => done())),
  };
}

async function openHarness(context, origin, server, role) {
  const page = await context.newPage();
  const query = new URLSearchParams({ role, server });
  await page.goto(`${origin}${HARNESS_PATH}index.html?${query}`);
  await page.waitForFunction(() => window.sync !== undefined);
  return page;
}

// A record of the size a service publishes: a song on air, its next slide and its summary.
function songOnAir() {
  const slides = Array.from({ length: SONG_SLIDES }, (_, i) => ({
    id: `00000000-0000-4000-8000-${String(i).padStart(12, "0")}`,
    kind: "song",
    section: i % 2 ? "chorus" : "verse",
    label: i % 2 ? "Refrain" : `Couplet ${i / 2 + 1}`,
    text: {
      lines: [
        "À toi la gloire, ô Ressuscité",
        "À toi la victoire pour l'éternité",
        "Brillant de lumière, l'ange est descendu",
        "Il roule la pierre du tombeau vaincu",
      ],
    },
  }));
  const excerpt = slides[0].text.lines.join(" ").slice(0, 90);
  return {
    program: slides[0],
    next: slides[1],
    index: 0,
    item: {
      id: "item-1",
      title: "À toi la gloire",
      slides: slides.map(({ id, label, section }) => ({
        id,
        label,
        section,
        excerpt,
      })),
    },
  };
}

async function publishToApplied(control, output, label) {
  await control.evaluate((patch) => window.sync.publish(patch), songOnAir());
  const latencies = [];
  for (let i = 0; i < PUBLISHES; i++) {
    const message = `${label}-${i}`;
    const publishedAt = await control.evaluate(
      (m) =>
        window.sync.publish({
          stage: { ...window.sync.state.stage, message: m },
        }),
      message,
    );
    const handle = await output.waitForFunction(
      (m) => window.sync.appliedAt[m],
      message,
    );
    latencies.push((await handle.jsonValue()) - publishedAt);
  }
  return latencies;
}

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (sorted.length - 1) * q;
  const low = Math.floor(at);
  return sorted[low] + (sorted[Math.ceil(at)] - sorted[low]) * (at - low);
}

const ms = (v) => `${v.toFixed(2)} ms`;
const summary = (xs) =>
  `median ${ms(quantile(xs, 0.5))}, p90 ${ms(quantile(xs, 0.9))}, max ${ms(Math.max(...xs))}`;

const harnessDir = await buildHarness();
const harness = await serveHarness(harnessDir);
const relay = await startRelay();
const browser = await launchChromium();
try {
  // Separate contexts share no channel: the relay is the only path.
  const first = await browser.newContext();
  const second = await browser.newContext();
  const control = await openHarness(
    first,
    harness.origin,
    relay.base,
    "control",
  );
  const output = await openHarness(
    second,
    harness.origin,
    relay.base,
    "output",
  );
  await output.waitForFunction(
    () => window.sync.status === "online" && window.sync.controlConnected,
  );
  const viaRelay = await publishToApplied(control, output, "relay");

  // One context, no reachable relay: the channel is the only path.
  const local = await browser.newContext();
  const localControl = await openHarness(
    local,
    harness.origin,
    DEAD_SERVER,
    "control",
  );
  const localOutput = await openHarness(
    local,
    harness.origin,
    DEAD_SERVER,
    "output",
  );
  await localOutput.waitForFunction(() => window.sync.status === "local");
  const viaChannel = await publishToApplied(
    localControl,
    localOutput,
    "channel",
  );

  const bytes = await control.evaluate(
    () => JSON.stringify(window.sync.state).length,
  );
  console.log(
    [
      `publish → applied in an output page, ${PUBLISHES} publishes each (loopback, ${bytes} bytes of JSON;`,
      `  page clocks resolve 0.1 ms):`,
      `  relay:             ${summary(viaRelay)}`,
      `  broadcast channel: ${summary(viaChannel)}`,
      `  relay / channel median ratio: ${(quantile(viaRelay, 0.5) / quantile(viaChannel, 0.5)).toFixed(2)}`,
    ].join("\n"),
  );
} finally {
  await browser.close();
  relay.stop();
  await harness.close();
  rmSync(harnessDir, { recursive: true, force: true });
}
