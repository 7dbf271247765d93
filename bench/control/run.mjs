#!/usr/bin/env node
// Control-room benchmark in Debian's Chromium against the real relay, with a library of 2,000
// generated songs (6–40 slides) and a programme of 15 items. Prints each figure against its target.
// --big: 10,000 songs, 10 installed whole Bibles and 500 media cards, on a CPU slowed 4×.
//   node bench/control/run.mjs [--big] [--songs N] [--starts N] [--presses N]
// Needs the relay binary (build/server/tavelunelive-server) and the built client (web/dist).
import { execFileSync } from "node:child_process";
import { cpus, loadavg } from "node:os";
import { dirname, join } from "node:path";
import { performance } from "node:perf_hooks";
import { fileURLToPath } from "node:url";
import vm from "node:vm";
import { measureMediaItems, PDF_PAGES } from "./mediaItems.mjs";
import {
  bundleIife,
  frameOfLayer,
  launchChromium,
  load,
  numberArg,
  relayClient,
  requireBuilt,
  seedLibrary,
  songState,
  startRelay,
  uploadFixture,
  WEB,
} from "../shared/benchTools.mjs";

const HERE = dirname(fileURLToPath(import.meta.url));

const arg = numberArg;
const BIG = process.argv.includes("--big");
const SONGS = arg("songs", BIG ? 10_000 : 2000);
const BIBLES = BIG ? 10 : 0;
const MEDIA_CARDS = BIG ? 500 : 0;
/** Chromium's CPU throttling of the room's page: a weak machine. */
const CPU_SLOWDOWN = BIG ? 4 : 1;
const PROGRAMME_ITEMS = 15;
const STARTS = arg("starts", 7);
const PRESSES = arg("presses", 30);
const SELECTIONS = 10;
const VIEWPORT = { width: 1366, height: 768 };
const FRAME_MS = 1000 / 60;
/** Between two key presses, so the output's transition of the previous slide has settled. */
const PRESS_GAP_MS = 700;
/** The longest main-thread task a background import may hold the room for. */
const IMPORT_TASK_MS = 50;
const TARGETS = BIG
  ? {
      startMs: 2000,
      searchMedianMs: 50,
      searchMaxMs: 50,
      paletteMs: 100,
      selectMs: 150,
      sizeKiB: 450,
    }
  : {
      startMs: 1000,
      searchMedianMs: 16,
      searchMaxMs: 50,
      paletteMs: Infinity,
      selectMs: 100,
      sizeKiB: 450,
    };
const SEARCHES = [
  "gloire",
  "seigneur",
  "amazing",
  "pierre",
  "grâce",
  "quarante",
];

const now = () => performance.timeOrigin + performance.now();
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const max = (xs) => Math.max(...xs);
const ms = (x) => `${x.toFixed(1)} ms`;
const verdict = (ok) => (ok ? "within target" : "MISSED");
const countVerses = (bible) =>
  Object.values(bible.books).reduce(
    (n, chapters) => n + chapters.reduce((m, verses) => m + verses.length, 0),
    0,
  );

requireBuilt();

async function fixtureLibrary() {
  const code = await bundleIife({
    root: HERE,
    entry: join(HERE, "libraryFixture.ts"),
    name: "ControlBench",
    fileName: "control-bench.js",
  });
  vm.runInThisContext(code);
  const bench = globalThis.ControlBench;
  return {
    ...bench.generateLibrary(SONGS, PROGRAMME_ITEMS),
    bible: BIBLES > 0 ? bench.generateBible("BANC") : null,
  };
}

// In the room page from its first script: the time the ready room is first painted, and a
// recorder of "event → the frame that shows its effect has been produced" (a task posted from
// an animation-frame callback runs once that frame's rendering is done).
function roomProbe() {
  const afterFrame = (resolve) =>
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(0);
    });
  window.__bench = { afterFrame, marks: [] };
  const ready = () => document.querySelector("[data-programme-count]") !== null;
  const observer = new MutationObserver(() => {
    if (!ready()) return;
    observer.disconnect();
    afterFrame((t) => (window.__bench.readyPainted = t));
  });
  observer.observe(document, { childList: true, subtree: true });
}

async function waitReady(page) {
  await page.waitForFunction(
    () => window.__bench?.readyPainted !== undefined,
    null,
    {
      timeout: 30_000,
    },
  );
}

/** Room start (navigation) to the first paint of the ready room. */
async function measureStarts(page) {
  const starts = [];
  for (let i = 0; i < STARTS; i++) {
    await page.reload();
    await waitReady(page);
    starts.push(await page.evaluate(() => window.__bench.readyPainted));
  }
  return starts;
}

/** Each keystroke in the library search to the frame that shows the filtered list. */
async function measureSearch(page) {
  const search = page.getByRole("searchbox", {
    name: "Rechercher dans la bibliothèque",
  });
  await search.click();
  await page.evaluate(() => {
    const b = window.__bench;
    b.keys = [];
    // A character off the US layout ("â" of "grâce") is typed as inserted text with no keydown:
    // its time starts at its beforeinput, else it would count the pause since the previous key.
    let keyed = false;
    window.addEventListener(
      "keydown",
      () => {
        b.keyAt = performance.now();
        keyed = true;
      },
      true,
    );
    window.addEventListener(
      "beforeinput",
      () => {
        if (!keyed) b.keyAt = performance.now();
      },
      true,
    );
    // Bubbling to the window: after React has handled the keystroke and rendered the list.
    b.scripts = [];
    window.addEventListener("input", () => {
      const at = b.keyAt;
      keyed = false;
      b.scripts.push(performance.now() - at);
      b.afterFrame((t) => b.keys.push(t - at));
    });
  });
  const rowCounts = [];
  for (const query of SEARCHES) {
    for (const ch of query) {
      await page.keyboard.type(ch);
      await page.waitForTimeout(40);
    }
    rowCounts.push(await page.locator("[data-library-row]").count());
    await search.fill("");
    await page.waitForTimeout(100);
  }
  const { keys: times, scripts } = await page.evaluate(() => window.__bench);
  return { times, scripts, rowCounts };
}

/** A click on a 40-slide song in the library to its slide grid drawn. */
async function measureSelect(page, titles) {
  const search = page.getByRole("searchbox", {
    name: "Rechercher dans la bibliothèque",
  });
  await search.fill("Cantique quarante");
  const times = [];
  for (let i = 0; i < SELECTIONS; i++) {
    const title = titles[i % 2];
    const id = title.endsWith("A") ? "bench-song-0" : "bench-song-1";
    const done = page.evaluate(
      (id) =>
        new Promise((resolve) => {
          const b = window.__bench;
          let clickedAt;
          window.addEventListener(
            "click",
            () => (clickedAt = performance.now()),
            {
              capture: true,
              once: true,
            },
          );
          const drawn = () =>
            document.querySelector(`[data-item-editor="${id}"]`) &&
            document.querySelectorAll("[data-slide-card] [data-stage]")
              .length === 40;
          const observer = new MutationObserver(() => {
            if (!drawn()) return;
            observer.disconnect();
            b.afterFrame((t) => resolve(t - clickedAt));
          });
          observer.observe(document.body, { childList: true, subtree: true });
        }),
      id,
    );
    await page.waitForTimeout(50);
    await page.locator(`[data-library-row="${id}"] button`).first().click();
    times.push(await done);
    await page.waitForTimeout(150);
  }
  return times;
}

/**
 * With the large library: Ctrl+K to the palette drawn with every entry, and each keystroke of a
 * query to its ranked list drawn. For information: the palette has no target of its own.
 */
async function measurePalette(page) {
  await page.evaluate(() => document.activeElement?.blur());
  const opened = page.evaluate(
    () =>
      new Promise((resolve) => {
        const b = window.__bench;
        let at;
        window.addEventListener("keydown", () => (at = performance.now()), {
          capture: true,
          once: true,
        });
        const observer = new MutationObserver(() => {
          if (!document.querySelector("[cmdk-item]")) return;
          observer.disconnect();
          b.afterFrame((t) => resolve(t - at));
        });
        observer.observe(document.body, { childList: true, subtree: true });
      }),
  );
  await page.waitForTimeout(50);
  await page.keyboard.press("Control+k");
  const openMs = await opened;
  const ranked = [];
  for (const query of ["gloire", "seigneur", "amazing", "pierre"]) {
    const drawn = page.evaluate(
      (query) =>
        new Promise((resolve) => {
          const b = window.__bench;
          let at;
          const onKey = () => (at = performance.now());
          window.addEventListener("keydown", onKey, true);
          const observer = new MutationObserver(() => {
            if (!document.querySelector(`[data-scored="${query}"]`)) return;
            observer.disconnect();
            window.removeEventListener("keydown", onKey, true);
            b.afterFrame((t) => resolve(t - at));
          });
          observer.observe(document.body, {
            attributes: true,
            childList: true,
            subtree: true,
          });
        }),
      query,
    );
    await page.waitForTimeout(50);
    await page.keyboard.press("Control+a");
    await page.keyboard.type(query, { delay: 30 });
    ranked.push(await drawn);
  }
  await page.keyboard.press("Escape");
  return { openMs, ranked };
}

/** → in the room to the first frame of the new slide on /output/main in another context. */
async function measureArrowKey(page, output, library) {
  const programme = library.programme.itemIds.map((id) =>
    library.items.find((i) => i.id === id),
  );
  const order = programme.flatMap((item) => item.slides.map((s) => s.id));
  await page
    .locator("[data-programme-row]")
    .first()
    .locator("button")
    .first()
    .click();
  await page.locator("[data-slide-card]").first().click();
  await output.locator(`[data-layer="${order[0]}"]`).waitFor();
  await page.evaluate(() => {
    document.activeElement?.blur();
    window.addEventListener(
      "keydown",
      () =>
        (window.__bench.arrowAt = performance.timeOrigin + performance.now()),
      true,
    );
  });
  const toFrame = [];
  const toDom = [];
  for (let i = 1; i <= PRESSES && i < order.length; i++) {
    const shown = frameOfLayer(output, order[i]);
    await page.waitForTimeout(50);
    await page.keyboard.press("ArrowRight");
    const { inDom, frame } = await shown;
    const at = await page.evaluate(() => window.__bench.arrowAt);
    toFrame.push(frame - at);
    toDom.push(inDom - at);
    await page.waitForTimeout(PRESS_GAP_MS);
  }
  return { toFrame, toDom };
}

/** The relay's own publish → applied, from a plain socket control client to the same output. */
async function measureRelayPublish(WebSocket, base, output) {
  // The relay takes states from the first control room only: wait until the room has left.
  const alone = (m) =>
    (m.type === "welcome" || m.type === "presence") && !m.controlConnected;
  const watcher = await relayClient(
    WebSocket,
    base,
    "output",
    undefined,
    alone,
  );
  watcher.close();
  const ws = await relayClient(WebSocket, base, "control");
  const toFrame = [];
  const toDom = [];
  let stamp = Date.now() + 60_000;
  for (let i = 0; i < PRESSES; i++) {
    const state = songState(i, "aurora", ++stamp);
    const shown = frameOfLayer(output, state.program.id);
    await new Promise((r) => setTimeout(r, 50));
    const sentAt = now();
    ws.send(JSON.stringify({ type: "state", state }));
    const { inDom, frame } = await shown;
    toDom.push(inDom - sentAt);
    toFrame.push(frame - sentAt);
    await new Promise((r) => setTimeout(r, PRESS_GAP_MS));
  }
  ws.close();
  return { toFrame, toDom };
}

function roomScriptSize() {
  const out = execFileSync("node", [join(WEB, "scripts/size.mjs")], {
    encoding: "utf8",
  });
  const line = out.split("\n").find((l) => l.startsWith("régie"));
  return Number(/([\d.]+) KiB/.exec(line ?? "")?.[1] ?? NaN);
}

/** Progress on standard error, so a stuck step names itself. */
async function step(name, run) {
  process.stderr.write(`[bench] ${name}…\n`);
  return run();
}

const library = await fixtureLibrary();
const slideCounts = library.items.map((i) => i.slides.length);
const WebSocket = await load("ws");
const relay = await startRelay();
const browser = await launchChromium();
try {
  const context = await browser.newContext({
    viewport: VIEWPORT,
    serviceWorkers: "block",
  });
  await context.addInitScript(roomProbe);
  const page = await context.newPage();
  await page.goto(`${relay.base}/`);
  await waitReady(page);
  const picture =
    MEDIA_CARDS > 0
      ? await uploadFixture(relay.base, "vitrail.png", "image/png")
      : "";
  await seedLibrary(page, {
    ...library,
    bibleCopies: BIBLES,
    media: Array.from({ length: MEDIA_CARDS }, (_, i) => ({
      id: `bench-media-${i}`,
      name: `Fond ${i}.png`,
      url: picture,
      type: "image",
      createdAt: 1_700_000_000_000 + i,
    })),
  });
  if (CPU_SLOWDOWN > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: CPU_SLOWDOWN });
  }

  const starts = await step("measureStarts", () => measureStarts(page));
  const rows = await page.locator("[data-library-row]").count();
  const search = await step("measureSearch", () => measureSearch(page));
  const select = await step("measureSelect", () =>
    measureSelect(page, library.fortySlideTitles),
  );
  const palette = await step("measurePalette", () => measurePalette(page));
  // The output page joins only now: the figures above are the room's own, and an animated
  // output in the same browser would share its compositor with the room.
  const outputContext = await browser.newContext({
    viewport: { width: 1280, height: 720 },
    serviceWorkers: "block",
  });
  const output = await outputContext.newPage();
  await output.goto(`${relay.base}/output/main`);
  const arrow = await step("measureArrowKey", () =>
    measureArrowKey(page, output, library),
  );
  const outputFrame = await output.evaluate(
    () =>
      new Promise((resolve) => {
        const t = [];
        const tick = (x) => {
          t.push(x);
          if (t.length < 61) requestAnimationFrame(tick);
          else resolve(t.slice(1).map((v, i) => v - t[i]));
        };
        requestAnimationFrame(tick);
      }),
  );
  const media = await step("measureMediaItems", () =>
    measureMediaItems(browser, page, output, {
      presses: PRESSES,
      picturePath: join(WEB, "e2e/fixtures/vitrail.png"),
    }),
  );
  await page.close();
  const relayPublish = await step("measureRelayPublish", () =>
    measureRelayPublish(WebSocket, relay.base, output),
  );
  const size = roomScriptSize();

  console.log(
    `Control room, ${VIEWPORT.width} × ${VIEWPORT.height}, Chromium ${browser.version()} headless; ` +
      `${cpus().length} cores, load average ${loadavg()[0].toFixed(1)} at the end of the run`,
  );
  if (BIG)
    console.log(
      `Big library, the room's CPU slowed ${CPU_SLOWDOWN}× (Chromium's throttling): ` +
        `${BIBLES} installed Bibles of ${countVerses(library.bible)} verses each, ${MEDIA_CARDS} media cards`,
    );
  console.log(
    `Library: ${library.items.length} generated songs of ${Math.min(...slideCounts)}–${Math.max(...slideCounts)} slides ` +
      `(+ the 5 demonstration items), programme of ${library.programme.itemIds.length} items; ${rows} library rows mounted\n`,
  );
  const row = (label, figure, target, ok) =>
    console.log(
      `  ${label.padEnd(52)} ${figure.padEnd(34)} target ${target.padEnd(22)} ${verdict(ok)}`,
    );
  row(
    `room start → first paint of the ready room (${STARTS} loads)`,
    `median ${ms(median(starts))}, max ${ms(max(starts))}`,
    `≤ ${TARGETS.startMs} ms`,
    median(starts) <= TARGETS.startMs,
  );
  row(
    `library search keystroke → list painted (${search.times.length} keys)`,
    `median ${ms(median(search.times))}`,
    `≤ ${TARGETS.searchMedianMs} ms median`,
    median(search.times) <= TARGETS.searchMedianMs,
  );
  row(
    "",
    `worst ${ms(max(search.times))}`,
    `≤ ${TARGETS.searchMaxMs} ms worst`,
    max(search.times) <= TARGETS.searchMaxMs,
  );
  console.log(
    `  ${"    of which the keystroke's script and render".padEnd(52)} median ${ms(median(search.scripts))}, max ${ms(max(search.scripts))}`,
  );
  console.log(
    `  ${"".padEnd(52)} (rows listed after each query: ${SEARCHES.map((q, i) => `${q} ${search.rowCounts[i]}`).join(", ")})`,
  );
  row(
    `select a 40-slide song → slide grid drawn (${select.length} clicks)`,
    `median ${ms(median(select))}, max ${ms(max(select))}`,
    `≤ ${TARGETS.selectMs} ms`,
    median(select) <= TARGETS.selectMs,
  );
  if (BIG)
    row(
      "palette: last keystroke → ranked list drawn",
      `median ${ms(median(palette.ranked))}, max ${ms(max(palette.ranked))}`,
      `≤ ${TARGETS.paletteMs} ms`,
      max(palette.ranked) <= TARGETS.paletteMs,
    );
  console.log(
    `  ${`palette with this library${BIG ? "" : " (no target)"}: Ctrl+K → drawn`.padEnd(52)} ${ms(palette.openMs)}; ` +
      `last keystroke of a query → its ranked list drawn median ${ms(median(palette.ranked))}, max ${ms(max(palette.ranked))}`,
  );
  const relayApplied = median(relayPublish.toDom);
  row(
    `→ in the room → first frame on /output/main (${arrow.toFrame.length} presses)`,
    `median ${ms(median(arrow.toFrame))}, max ${ms(max(arrow.toFrame))}`,
    `≤ ${ms(relayApplied + FRAME_MS)}`,
    median(arrow.toFrame) <= relayApplied + FRAME_MS,
  );
  console.log(
    `  ${"    → in the room → slide in the output's document".padEnd(52)} median ${ms(median(arrow.toDom))}`,
  );
  console.log(
    `  ${"    relay's own publish → applied (socket client)".padEnd(52)} median ${ms(relayApplied)}, max ${ms(max(relayPublish.toDom))}`,
  );
  console.log(
    `  ${"    relay's own publish → first frame".padEnd(52)} median ${ms(median(relayPublish.toFrame))}` +
      ` (the room adds ${ms(median(arrow.toFrame) - median(relayPublish.toFrame))} frame to frame)`,
  );
  const songFrame = median(arrow.toFrame);
  const { imported } = media;
  row(
    `${PDF_PAGES}-page PDF chosen → its item in the programme`,
    `${(imported.total / 1000).toFixed(1)} s, longest task ${ms(imported.longest)}`,
    `task ≤ ${IMPORT_TASK_MS} ms`,
    imported.longest <= IMPORT_TASK_MS,
  );
  console.log(
    `  ${"    progress bar in the import area".padEnd(52)} ${imported.progress.bar ? "shown" : "NOT SHOWN"}, up to page ${imported.progress.pages} / ${PDF_PAGES}`,
  );
  for (const [label, presses] of [
    ["→ to a PDF page → first frame with its picture", media.pageFrames],
    ["→ to a picture item → first frame with it", media.pictureFrames],
    ["← back to the PDF's last page → first frame", media.backFrames],
  ]) {
    const frames = presses.map((p) => p.ms);
    const beyond = median(frames) - songFrame;
    row(
      `${label} (${frames.length})`,
      `median ${ms(median(frames))} (song ${beyond < 0 ? "−" : "+"} ${ms(Math.abs(beyond))}), max ${ms(max(frames))}`,
      `≤ ${ms(songFrame + FRAME_MS)}`,
      median(frames) <= songFrame + FRAME_MS,
    );
    const late = presses.filter((p) => !p.loadedAtMount).length;
    console.log(
      `  ${"    picture loaded as its layer came in".padEnd(52)} ${presses.length - late} / ${presses.length}`,
    );
  }
  console.log(
    `  ${"    output page's frame interval".padEnd(52)} median ${ms(median(outputFrame))}, max ${ms(max(outputFrame))}`,
  );
  row(
    "room's first-load script, gzipped (npm run size)",
    `${size.toFixed(1)} KiB`,
    `≤ ${TARGETS.sizeKiB} KiB`,
    size <= TARGETS.sizeKiB,
  );
} finally {
  await browser.close();
  relay.stop();
}
