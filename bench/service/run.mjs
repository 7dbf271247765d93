#!/usr/bin/env node
// Long-service benchmark in Debian's Chromium against the real relay: a three-hour service played
// fast. The control room steps through a programme of songs with their own backgrounds (themes,
// colours, a picture, a video) 2,000 times, with blackouts, transition changes and the stage timer
// running, while /output/main, /stage and /remote follow. Prints, for each page, the script heap
// (after a forced garbage collection) and the DOM node count after the first hundred changes and
// at the end, and → in the room to the first projector frame at both moments.
//   node bench/service/run.mjs [--changes N] [--gap MS] [--probes N]
// Needs the relay binary (build/server/tavelunelive-server) and the built client (web/dist).
import { cpus, loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import vm from "node:vm";
import {
  bundleIife,
  frameOfLayer,
  launchChromium,
  numberArg,
  requireBuilt,
  seedLibrary,
  startRelay,
  uploadFixture,
} from "../shared/benchTools.mjs";

const HERE = dirname(fileURLToPath(import.meta.url));

const arg = numberArg;
const CHANGES = arg("changes", 2000);
/** Between two changes: 2,000 of them in a few minutes, so transitions often overlap. */
const GAP_MS = arg("gap", 60);
/** Key presses timed to the projector at the start and at the end. */
const PROBES = arg("probes", 20);
/** The first hundred changes warm every path up; the pages are compared from there. */
const BASELINE_AT = 100;
const LIBRARY_SONGS = 300;
const PROGRAMME_ITEMS = 15;
// Every kind of change comes up within the first hundred, so the comparison starts with every
// path of the pages already taken once.
const BLACKOUT_EVERY = 37;
const TRANSITION_EVERY = 23;
/** Slides in a row over the same background. */
const BACKGROUND_RUN = 4;
/** Lets the last transition and the video's decoder settle before a page is measured. */
const SETTLE_MS = 1500;
const PROBE_GAP_MS = 700;
const FRAME_MS = 1000 / 60;
/** "Within a few per cent" of the figures after the first hundred changes. */
const GROWTH_LIMIT = 0.05;
const TRANSITIONS = ["fade", "slide", "zoom", "cut"];
const THEMES = [
  "aurora",
  "nebula",
  "dawn",
  "ocean",
  "ember",
  "midnight",
  "forest",
];

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const ms = (x) => `${x.toFixed(1)} ms`;
const mib = (bytes) => `${(bytes / 2 ** 20).toFixed(2)} MiB`;
const pct = (a, b) =>
  `${b >= a ? "+" : ""}${(((b - a) / a) * 100).toFixed(1)} %`;

requireBuilt();

/** The control benchmark's generated songs; the programme's backgrounds change every few slides. */
async function serviceLibrary(picture, video) {
  const code = await bundleIife({
    root: join(HERE, "../control"),
    entry: join(HERE, "../control/libraryFixture.ts"),
    name: "ControlBench",
    fileName: "control-bench.js",
  });
  vm.runInThisContext(code);
  const library = globalThis.ControlBench.generateLibrary(
    LIBRARY_SONGS,
    PROGRAMME_ITEMS,
  );
  const backgrounds = [
    ...THEMES.map((id) => ({ type: "preset", id })),
    { type: "color", color: "#1d2b53" },
    { type: "image", url: picture, dim: 0.3 },
    { type: "video", url: video, dim: 0.2 },
    undefined,
  ];
  let slide = 0;
  for (const id of library.programme.itemIds) {
    const item = library.items.find((x) => x.id === id);
    for (const s of item.slides) {
      const background =
        backgrounds[Math.floor(slide++ / BACKGROUND_RUN) % backgrounds.length];
      if (background) s.background = background;
    }
  }
  return library;
}

/**
 * Chromium's buffered timeline entries (long frames, their scripts, paints, layout shifts): kept
 * for every page up to Chromium's own limits, and more of them on a loaded machine.
 */
const TIMELINE_ENTRY =
  /^(Performance\w*|LargestContentfulPaint|InteractionContentfulPaint|LayoutShift\w*|TaskAttribution\w*|blink::ScriptTimingInfo|DOMRectReadOnly)$/;

/**
 * A heap snapshot's bytes (script and DOM heaps) in three parts: compiled code, which V8 adds as
 * functions first run and grow hot, so it grows early in a run without being held data; the
 * browser's timeline entries; and the rest, the page's own data.
 */
async function heapParts(cdp) {
  const chunks = [];
  const onChunk = (e) => chunks.push(e.chunk);
  cdp.on("HeapProfiler.addHeapSnapshotChunk", onChunk);
  await cdp.send("HeapProfiler.takeHeapSnapshot", { reportProgress: false });
  cdp.off("HeapProfiler.addHeapSnapshotChunk", onChunk);
  const { snapshot, nodes, strings } = JSON.parse(chunks.join(""));
  const fields = snapshot.meta.node_fields;
  const code = snapshot.meta.node_types[0].indexOf("code");
  const [type, name, size] = ["type", "name", "self_size"].map((f) =>
    fields.indexOf(f),
  );
  const parts = { code: 0, timeline: 0, data: 0 };
  for (let i = 0; i < nodes.length; i += fields.length) {
    const part =
      nodes[i + type] === code
        ? "code"
        : TIMELINE_ENTRY.test(strings[nodes[i + name]])
          ? "timeline"
          : "data";
    parts[part] += nodes[i + size];
  }
  return parts;
}

/** Script heap after a forced collection, and the page's nodes (live document and all). */
async function snapshot(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  // Twice: the first pass can leave garbage that only finalizers released.
  await cdp.send("HeapProfiler.collectGarbage");
  await cdp.send("HeapProfiler.collectGarbage");
  const heap = await cdp.send("Runtime.getHeapUsage");
  const metrics = Object.fromEntries(
    (await cdp.send("Performance.getMetrics")).metrics.map((m) => [
      m.name,
      m.value,
    ]),
  );
  const domNodes = await page.evaluate(
    () => document.getElementsByTagName("*").length,
  );
  const parts = await heapParts(cdp);
  await cdp.detach();
  return {
    heap: heap.usedSize,
    ...parts,
    nodes: metrics.Nodes,
    domNodes,
    listeners: metrics.JSEventListeners,
  };
}

const relay = await startRelay();
const browser = await launchChromium();
try {
  const picture = await uploadFixture(relay.base, "vitrail.png", "image/png");
  const video = await uploadFixture(relay.base, "boucle.mp4", "video/mp4");
  const library = await serviceLibrary(picture, video);
  const programme = library.programme.itemIds.map((id) =>
    library.items.find((i) => i.id === id),
  );
  const order = programme.flatMap((item) => item.slides.map((s) => s.id));

  const open = async (path, viewport) => {
    const context = await browser.newContext({
      viewport,
      serviceWorkers: "block",
    });
    const page = await context.newPage();
    await page.goto(`${relay.base}${path}`);
    return page;
  };
  const room = await open("/", { width: 1366, height: 768 });
  await room.locator("[data-programme-count]").waitFor();
  await seedLibrary(room, library);
  await room.reload();
  await room
    .locator("[data-programme-row]")
    .nth(PROGRAMME_ITEMS - 1)
    .waitFor();
  const pages = {
    "control room": room,
    "/output/main": await open("/output/main", { width: 1920, height: 1080 }),
    "/stage": await open("/stage", { width: 1280, height: 720 }),
    "/remote": await open("/remote", { width: 390, height: 844 }),
  };
  const output = pages["/output/main"];

  await room.getByRole("button", { name: "Démarrer" }).click();
  await room.evaluate(() =>
    window.addEventListener(
      "keydown",
      () => (window.__keyAt = performance.timeOrigin + performance.now()),
      true,
    ),
  );

  let position = -1;
  let changes = 0;
  let blackedOut = false;
  /** Puts the first slide of the programme on air, as the operator does at the top of a loop. */
  const restart = async () => {
    await room
      .locator("[data-programme-row]")
      .first()
      .locator("button")
      .first()
      .click();
    await room.locator("[data-slide-card]").first().click();
    await room.evaluate(() => document.activeElement?.blur());
    position = 0;
  };
  const setTransition = async (transition) => {
    await room
      .getByLabel("Transition", { exact: true })
      .selectOption(transition);
    await room.evaluate(() => document.activeElement?.blur());
  };
  /** One change of what is on air; returns the slide id it brings, if it brings one. */
  const change = async () => {
    changes++;
    if (blackedOut || changes % BLACKOUT_EVERY === 0) {
      blackedOut = !blackedOut;
      await room.keyboard.press("b");
      return null;
    }
    if (changes % TRANSITION_EVERY === 0)
      await setTransition(
        TRANSITIONS[(changes / TRANSITION_EVERY) % TRANSITIONS.length],
      );
    if (position < 0 || position >= order.length - 1) {
      await restart();
      return order[0];
    }
    position++;
    await room.keyboard.press("ArrowRight");
    return order[position];
  };
  const play = async (count) => {
    for (let i = 0; i < count; i++) {
      await change();
      await room.waitForTimeout(GAP_MS);
    }
  };
  /** → in the room to the first frame of its slide on the projector, over PROBES presses. */
  const probe = async () => {
    const times = [];
    while (times.length < PROBES) {
      if (blackedOut || position >= order.length - 1) {
        await change();
        await room.waitForTimeout(PROBE_GAP_MS);
        continue;
      }
      const shown = frameOfLayer(output, order[position + 1]);
      await room.waitForTimeout(50);
      changes++;
      position++;
      await room.keyboard.press("ArrowRight");
      const { frame } = await shown;
      times.push(frame - (await room.evaluate(() => window.__keyAt)));
      await room.waitForTimeout(PROBE_GAP_MS);
    }
    return times;
  };
  /**
   * Measured on the first slide of the programme each time, entered with the same transition
   * (a zoom's layer holds its content in one more box), so the pages show the same.
   */
  const measure = async () => {
    if (blackedOut) await change();
    changes++;
    await setTransition(TRANSITIONS[0]);
    await restart();
    await room.waitForTimeout(SETTLE_MS);
    const figures = {};
    for (const [name, page] of Object.entries(pages))
      figures[name] = await snapshot(page);
    return figures;
  };

  const startedAt = Date.now();
  process.stderr.write(`[bench] first ${BASELINE_AT} changes…\n`);
  await play(BASELINE_AT);
  const before = await measure();
  const probeBefore = await probe();
  process.stderr.write(`[bench] up to ${CHANGES} changes…\n`);
  const playUntil = async (count) => {
    while (changes < count) await play(Math.min(100, count - changes));
  };
  await playUntil(CHANGES / 2);
  const half = await measure();
  await playUntil(CHANGES - PROBES);
  const after = await measure();
  const probeAfter = await probe();
  const seconds = (Date.now() - startedAt) / 1000;

  console.log(
    `Long service: ${changes} changes in ${seconds.toFixed(0)} s (programme of ${PROGRAMME_ITEMS} songs, ` +
      `${order.length} slides, themes, colour, picture and video backgrounds; a blackout every ` +
      `${BLACKOUT_EVERY} changes, the transition changed every ${TRANSITION_EVERY} and the background every ${BACKGROUND_RUN} slides, stage timer running; each page measured on the first slide)`,
  );
  console.log(
    `Chromium ${browser.version()} headless; ${cpus().length} cores, load average ` +
      `${loadavg()[0].toFixed(1)} at the end of the run\n`,
  );
  const halfway = Math.round(CHANGES / 2);
  const over = (x, y) => y > x * (1 + GROWTH_LIMIT);
  const trend = (a, h, b, f) => `${f(a)} → ${f(h)} → ${f(b)} (${pct(a, b)})`;
  const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
  console.log(
    `  after ${BASELINE_AT} changes → after ${halfway} → at the end; script heap after a forced ` +
      `garbage collection; a heap snapshot's page data (without compiled code and Chromium's ` +
      `timeline entries), compiled code and timeline entries\n`,
  );
  let grown = false;
  let heapGrown = false;
  for (const name of Object.keys(pages)) {
    const [a, h, b] = [before[name], half[name], after[name]];
    if (
      over(a.data, b.data) ||
      over(a.domNodes, b.domNodes) ||
      over(a.nodes, b.nodes)
    )
      grown = true;
    if (over(a.heap, b.heap)) heapGrown = true;
    console.log(`  ${name}`);
    console.log(
      `    script heap           ${trend(a.heap, h.heap, b.heap, mib)}`,
    );
    console.log(
      `    page data             ${trend(a.data, h.data, b.data, mib)}`,
    );
    console.log(
      `    compiled code         ${trend(a.code, h.code, b.code, kib)}; timeline entries ${trend(a.timeline, h.timeline, b.timeline, kib)}`,
    );
    console.log(
      `    DOM elements          ${trend(a.domNodes, h.domNodes, b.domNodes, String)}; all nodes ` +
        `${trend(a.nodes, h.nodes, b.nodes, String)}; listeners ${trend(a.listeners, h.listeners, b.listeners, String)}`,
    );
  }
  console.log(
    `\n  target: page data and nodes at the end within ${GROWTH_LIMIT * 100} % of the figures after ` +
      `${BASELINE_AT} changes: ${grown ? "MISSED" : "within target"}`,
  );
  console.log(
    `  (the whole script heap within ${GROWTH_LIMIT * 100} %: ${heapGrown ? "MISSED" : "within target"})`,
  );
  const [startKey, endKey] = [median(probeBefore), median(probeAfter)];
  console.log(
    `\n  → in the room → first projector frame (${PROBES} presses): after ${BASELINE_AT} changes ` +
      `median ${ms(startKey)} (max ${ms(Math.max(...probeBefore))}), at the end median ${ms(endKey)} ` +
      `(max ${ms(Math.max(...probeAfter))})`,
  );
  console.log(
    `  target: at the end within one frame (${ms(FRAME_MS)}) of the start: ` +
      `${endKey <= startKey + FRAME_MS ? "within target" : "MISSED"}`,
  );
} finally {
  await browser.close();
  relay.stop();
}
