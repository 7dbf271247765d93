// What the browser benchmarks share: where the relay binary and the built client are, starting
// the relay on a free loopback port, loading the web client's packages, bundling a TypeScript
// entry of the client's sources into one script for Node and Chromium, and timing an output
// page's first frame of a slide.
import { spawn } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
} from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { performance } from "node:perf_hooks";
import { fileURLToPath, pathToFileURL } from "node:url";

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), "../..");
export const WEB = join(ROOT, "web");
export const OUT = join(ROOT, "bench/out");
export const SERVER_BIN =
  process.env.TAVELUNE_SERVER_BIN ??
  join(
    process.env.TAVELUNE_BUILD_DIR ?? join(ROOT, "build"),
    "server",
    "tavelunelive-server",
  );
export const STATIC_DIR = process.env.TAVELUNE_STATIC_DIR ?? join(WEB, "dist");
const START_TIMEOUT_MS = 10_000;

const fromWeb = createRequire(join(WEB, "package.json"));

/** A package of the web client (playwright-core, ws, vite…), as installed in web/. */
export async function load(name) {
  const mod = await import(pathToFileURL(fromWeb.resolve(name)).href);
  return mod.default ?? mod;
}

/** Debian's Chromium (or CHROMIUM_PATH), headless, as the browser tests drive it. */
export async function launchChromium() {
  const { chromium } = await load("playwright-core");
  return chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
    headless: true,
  });
}

/** Exits with a hint when the relay binary or the built client is missing. */
export function requireBuilt() {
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
}

/** Starts the relay on a free loopback port with a data folder of its own. */
export async function startRelay(binary = SERVER_BIN, staticDir = STATIC_DIR) {
  const dataDir = mkdtempSync(join(tmpdir(), "tavelune-bench-"));
  const child = spawn(
    binary,
    [
      "--port",
      "0",
      "--bind",
      "127.0.0.1",
      "--static",
      staticDir,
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

/** Bundles `entry` as one script that defines the global `name`; returns its text. */
export async function bundleIife({ root, entry, name, fileName }) {
  const { build } = await load("vite");
  mkdirSync(OUT, { recursive: true });
  await build({
    configFile: false,
    logLevel: "warn",
    root,
    build: {
      outDir: OUT,
      emptyOutDir: false,
      minify: false,
      target: "es2022",
      lib: { entry, name, formats: ["iife"], fileName: () => fileName },
    },
  });
  return readFileSync(join(OUT, fileName), "utf8");
}

/**
 * In an output page: resolves once layer `id` (a slide's id) is in the document, with that time
 * and the time of the animation frame that first draws it (ms since the epoch, as `Date.now`).
 */
export function frameOfLayer(page, id) {
  return page.evaluate(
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
}

/** A whole live state with song slide `bench-<index>` on air over a preset theme. */
export function songState(index, theme, updatedAt) {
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
    background: { type: "preset", id: theme },
    item: null,
    index: 0,
    stage: {
      message: "",
      timer: { running: false, startedAt: null, elapsedMs: 0 },
    },
    brand: { name: "TaveluneLive", tagline: "Bienvenue" },
    updatedAt,
  };
}

/**
 * A socket client of the relay with `role`, resolved once `ready` holds for a message (the
 * welcome by default); `onState` sees every relayed state with its arrival time.
 */
export async function relayClient(
  WebSocket,
  base,
  role,
  onState = () => {},
  ready = (msg) => msg.type === "welcome",
) {
  const ws = new WebSocket(`${base.replace(/^http/, "ws")}/ws`);
  await new Promise((resolve, reject) => {
    ws.once("open", resolve);
    ws.once("error", reject);
  });
  const readied = new Promise((resolve) =>
    ws.on("message", (data) => {
      const msg = JSON.parse(data.toString());
      if (ready(msg)) resolve();
      if (msg.type === "state")
        onState(msg.state, performance.timeOrigin + performance.now());
    }),
  );
  ws.send(JSON.stringify({ type: "hello", role }));
  await readied;
  return ws;
}

/** A number given on the command line as `--name N`, else `fallback`. */
export function numberArg(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
}

/** Stores a file of the browser tests' fixtures on the relay; returns its "/media/…" address. */
export async function uploadFixture(base, file, type) {
  const res = await fetch(`${base}/api/media`, {
    method: "POST",
    headers: { "content-type": type },
    body: readFileSync(join(WEB, "e2e/fixtures", file)),
  });
  if (!res.ok) throw new Error(`upload of ${file}: ${res.status}`);
  return (await res.json()).url;
}

/**
 * Writes a library straight into the room's database (the room reads it at its next start):
 * items, the programme, media records, and `bibleCopies` copies of one Bible under the codes
 * `<code>0`, `<code>1`… (copied in the page, so a whole Bible crosses the protocol once).
 */
export async function seedLibrary(
  page,
  { items, programme, media = [], bible = null, bibleCopies = 0 },
) {
  await page.evaluate(
    ({ items, programme, media, bible, bibleCopies }) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("tavelunelive");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const tx = db.transaction(
            ["items", "playlists", "bibles", "media"],
            "readwrite",
          );
          for (const item of items) tx.objectStore("items").put(item);
          tx.objectStore("playlists").put(programme);
          for (const record of media) tx.objectStore("media").put(record);
          for (let i = 0; i < bibleCopies; i++)
            tx.objectStore("bibles").put({
              ...bible,
              code: `${bible.code}${i}`,
            });
          tx.oncomplete = () => {
            db.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    { items, programme, media, bible, bibleCopies },
  );
}

/** The trace events of one task on a thread, as the DevTools performance panel reads them. */
const TASK_EVENTS = new Set(["RunTask", "ThreadControllerImpl::RunTask"]);

/**
 * The longest of the page's main-thread tasks between two `console.timeStamp` marks of a trace,
 * in ms. The task that carries the start mark is the browser handing the chosen files to the
 * page, with the page's change handler inside it: only that handler counts as the page's, the
 * rest is reported apart.
 */
export function tracedTasks(trace, startLabel, endLabel) {
  const events = trace.traceEvents ?? trace;
  const mark = (label) =>
    events.find(
      (e) => e.name === "TimeStamp" && e.args?.data?.message === label,
    );
  const start = mark(startLabel);
  const end = mark(endLabel);
  if (!start || !end) return { longest: NaN, delivery: NaN };
  // The marks are made on the page's main thread: its tasks are those of the same thread.
  const onMain = (e) =>
    e.pid === start.pid && e.tid === start.tid && e.ph === "X";
  const tasks = events.filter((e) => TASK_EVENTS.has(e.name) && onMain(e));
  const delivery = tasks.find(
    (t) => t.ts <= start.ts && start.ts <= t.ts + t.dur,
  );
  const handler = events.find(
    (e) =>
      e.name === "EventDispatch" &&
      e.args?.data?.type === "change" &&
      onMain(e) &&
      delivery &&
      e.ts >= delivery.ts &&
      e.ts <= delivery.ts + delivery.dur,
  );
  let longest = handler?.dur ?? 0;
  for (const task of tasks)
    if (task !== delivery && task.ts >= start.ts && task.ts <= end.ts)
      longest = Math.max(longest, task.dur);
  return { longest: longest / 1000, delivery: (delivery?.dur ?? NaN) / 1000 };
}
