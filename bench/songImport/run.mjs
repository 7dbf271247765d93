#!/usr/bin/env node
// Song import benchmark: 500 song files made from the real test files, imported through the
// control room's "Importer des chants" in Debian's Chromium against the real relay, until the
// summary shows. Prints the time and the longest main-thread task next to their targets, and
// the floor: reading and planning the same files in the same page with no interface or database.
//
//   node bench/songImport/run.mjs [--songs N] [--runs N]
//
// Needs the relay binary (build/server/tavelunelive-server) and the built client (web/dist).
import {
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { basename, dirname, join } from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import {
  WEB,
  bundleIife,
  launchChromium,
  requireBuilt,
  startRelay,
  tracedTasks,
} from "../shared/benchTools.mjs";

const HERE = dirname(fileURLToPath(import.meta.url));
const FIXTURES = join(WEB, "control/songImport/read/fixtures");
const arg = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const SONGS = arg("songs", 500);
const DATABASE_SONGS = arg("database-songs", 2000);
const RUNS = arg("runs", 3);
const TIME_TARGET_MS = 3000;
const TASK_TARGET_MS = 50;
const DATABASE_TIME_TARGET_MS = 10_000;
const MARK_START = "tvl-song-import-start";
const MARK_END = "tvl-song-import-end";
// A task of the main thread as the scheduler runs it (the name differs between Chromium versions).

requireBuilt();

// The real files that hold songs, each made a distinct song by numbering its title (in the
// file's own bytes, so that every encoding stays as it was).
const TITLE_PATTERNS = [
  /(<title[^>]*>)([^<]*)(<\/title>)/, // OpenLyrics, OpenSong
  /(\{\s*(?:title|t)\s*:\s*)([^}]*)(\})/, // ChordPro
  /(^Title=)(.*)(\r?$)/m, // SongSelect .usr
  /(Text:")([^"]*)("\}\],Guid)/, // VideoPsalm: the song's own Text, not a verse's
  /(^)([^\r\n]+)(\r?\n)/, // first line of a text file
];
function allFiles(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? allFiles(path) : [path];
  });
}
// The folders of text formats whose titles the patterns above can number; the databases and
// binary records of other programs are left out.
const TEXT_FOLDERS = [
  "chordpro",
  "francais",
  "openlyrics",
  "opensong",
  "songselect",
  "videopsalm",
];
const sources = TEXT_FOLDERS.flatMap((folder) =>
  allFiles(join(FIXTURES, folder)),
)
  .filter(
    (p) =>
      !basename(p).startsWith(".") && !basename(p).startsWith("InvalidXml"),
  )
  .map((path) => ({
    name: basename(path),
    text: readFileSync(path).toString("latin1"),
  }));

function generate(folder) {
  const files = [];
  for (let n = 0; n < SONGS; n++) {
    const source = sources[n % sources.length];
    const pattern = TITLE_PATTERNS.find((p) => p.test(source.text));
    const text = source.text.replace(
      pattern,
      (_, a, title, b) => `${a}${title} ${n + 1}${b}`,
    );
    const path = join(
      folder,
      `${String(n + 1).padStart(3, "0")} ${source.name}`,
    );
    writeFileSync(path, Buffer.from(text, "latin1"));
    files.push(path);
  }
  return files;
}

/**
 * A library of `count` songs in one OpenLP database, made with the engine the page reads it with
 * from the real OpenLP test database: its song's verses under a numbered title each.
 */
async function makeOpenLpLibrary(path, count) {
  const initSqlJs = createRequire(join(WEB, "package.json"))("sql.js");
  const SQL = await initSqlJs();
  const source = readFileSync(join(FIXTURES, "openlp/songs-1.9.7.sqlite"));
  const db = new SQL.Database(source);
  const [[lyrics]] = db.exec("SELECT lyrics FROM songs WHERE id = 1")[0].values;
  db.run("DELETE FROM authors_songs");
  db.run("DELETE FROM songs");
  const insert = db.prepare(
    `INSERT INTO songs (id, song_book_id, title, alternate_title, lyrics, verse_order, copyright,
       comments, ccli_number, song_number, theme_name, search_title, search_lyrics)
     VALUES (?, 0, ?, '', ?, '', 'Public Domain', '', '', '', '', ?, '')`,
  );
  const credit = db.prepare(
    "INSERT INTO authors_songs (author_id, song_id) VALUES (1, ?)",
  );
  db.run("BEGIN");
  for (let n = 1; n <= count; n++) {
    const title = `Amazing Grace ${n}`;
    insert.run([
      n,
      title,
      lyrics.replace("Amazing Grace!", `Amazing Grace ${n}!`),
      title.toLowerCase(),
    ]);
    credit.run([n]);
  }
  db.run("COMMIT");
  insert.free();
  credit.free();
  writeFileSync(path, db.export());
  db.close();
}

const mainThreadTasks = (trace) => tracedTasks(trace, MARK_START, MARK_END);

/** The longest main-thread task from a click to the frame after a dialog appears, in ms. */
async function dialogOpening(browser, page, open, name) {
  await browser.startTracing(page, {
    categories: ["devtools.timeline", "toplevel"],
  });
  await page.evaluate((label) => console.timeStamp(label), MARK_START);
  await open();
  await page.getByRole("dialog", { name }).waitFor();
  await page.evaluate(
    (label) =>
      new Promise((resolve) =>
        requestAnimationFrame(() =>
          setTimeout(() => resolve(console.timeStamp(label))),
        ),
      ),
    MARK_END,
  );
  const trace = JSON.parse((await browser.stopTracing()).toString());
  await page.keyboard.press("Escape");
  await page.getByRole("dialog", { name }).waitFor({ state: "detached" });
  return mainThreadTasks(trace).longest;
}

/**
 * Chooses the files through "Importer des chants" and waits for the summary: the time from the
 * chooser's change event to the frame that shows it, and the page's main-thread tasks between.
 */
async function timedImport(browser, page, button, files) {
  await page.evaluate(
    ([startMark, endMark]) => {
      const input = document.querySelector("[data-song-import-input]");
      input.addEventListener(
        "change",
        () => {
          window.__importStart = performance.now();
          console.timeStamp(startMark);
        },
        { capture: true, once: true },
      );
      window.__importDone = new Promise((resolve) => {
        const seen = () =>
          [...document.querySelectorAll("[role=dialog]")].some((d) =>
            d.textContent.includes("Import des chants"),
          );
        new MutationObserver((_, observer) => {
          if (!seen()) return;
          observer.disconnect();
          // The frame that shows the summary.
          requestAnimationFrame(() =>
            setTimeout(() => {
              console.timeStamp(endMark);
              resolve(performance.now() - window.__importStart);
            }),
          );
        }).observe(document.body, { childList: true, subtree: true });
      });
    },
    [MARK_START, MARK_END],
  );
  // "toplevel" carries the main thread's tasks (RunTask), as the DevTools performance panel reads them.
  await browser.startTracing(page, {
    categories: ["devtools.timeline", "toplevel"],
  });
  const chooser = page.waitForEvent("filechooser");
  await button.click();
  await (await chooser).setFiles(files);
  const total = await page.evaluate(() => window.__importDone);
  const trace = JSON.parse((await browser.stopTracing()).toString());
  if (process.env.DUMP_TRACE)
    writeFileSync(process.env.DUMP_TRACE, JSON.stringify(trace));
  const summary = await page.locator("[role=dialog] header").innerText();
  return { total, ...mainThreadTasks(trace), summary };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const verdict = (value, target) => (value <= target ? "" : "  OVER");

const work = mkdtempSync(join(tmpdir(), "tavelune-songs-"));
const files = generate(work);
const payload = files.map((path) => ({
  name: basename(path),
  base64: readFileSync(path).toString("base64"),
}));
const floorCode = await bundleIife({
  root: HERE,
  entry: join(HERE, "benchEntry.ts"),
  name: "SongImportBench",
  fileName: "song-import-bench.js",
});
const library = join(work, "songs.sqlite");
await makeOpenLpLibrary(library, DATABASE_SONGS);
const relay = await startRelay();
const browser = await launchChromium();
const totals = [];
const tasks = [];
const floors = [];
const deliveries = [];
const peers = [];
let summaryText = "";
try {
  for (let run = 0; run < RUNS; run++) {
    // A fresh profile each run: an empty library but for the demonstration items.
    const context = await browser.newContext({
      viewport: { width: 1366, height: 768 },
      serviceWorkers: "block",
    });
    const page = await context.newPage();
    await page.goto(`${relay.base}/`);
    const button = page.getByRole("button", { name: "Importer des chants" });
    await button.waitFor();
    // The peer: the room's own paste dialog, opened in the same frame as the summary.
    peers.push(
      await dialogOpening(
        browser,
        page,
        () => page.getByRole("button", { name: "Coller" }).click(),
        "Smart Auto-Split",
      ),
    );
    const measured = await timedImport(browser, page, button, files);
    const total = measured.total;
    summaryText = measured.summary;
    totals.push(total);
    tasks.push(measured.longest);
    deliveries.push(measured.delivery);
    await page.addScriptTag({ content: floorCode });
    const floor = await page.evaluate(
      (p) => globalThis.SongImportBench.readAll(p),
      payload,
    );
    floors.push(floor.ms);
    await context.close();
  }
  const databaseTotals = [];
  const databaseTasks = [];
  let databaseSummary = "";
  for (let run = 0; run < RUNS; run++) {
    const context = await browser.newContext({
      viewport: { width: 1366, height: 768 },
      serviceWorkers: "block",
    });
    const page = await context.newPage();
    await page.goto(`${relay.base}/`);
    const button = page.getByRole("button", { name: "Importer des chants" });
    await button.waitFor();
    const measured = await timedImport(browser, page, button, [library]);
    databaseTotals.push(measured.total);
    databaseTasks.push(measured.longest);
    databaseSummary = measured.summary;
    await context.close();
  }
  const agent = browser.version();
  const total = median(totals);
  const task = median(tasks);
  const floor = median(floors);
  console.log(
    `Song import, ${SONGS} files made from ${sources.length} real song files, Chromium ${agent} headless, ${RUNS} runs (medians; worst in brackets)`,
  );
  console.log(`  summary: ${summaryText.replace(/\s*\n\s*/g, " — ")}`);
  console.log(
    `  chooser to summary:        ${total.toFixed(0).padStart(6)} ms  [${Math.max(...totals).toFixed(0)}]  (target ≤ ${TIME_TARGET_MS} ms${verdict(total, TIME_TARGET_MS)})`,
  );
  console.log(
    `  longest main-thread task:  ${task.toFixed(1).padStart(6)} ms  [${Math.max(...tasks).toFixed(1)}]  (target ≤ ${TASK_TARGET_MS} ms${verdict(task, TASK_TARGET_MS)})`,
  );
  console.log(
    `  peer, opening the room's paste dialog ("Coller"), longest task: ${median(peers).toFixed(1)} ms [${Math.max(...peers).toFixed(1)}]; the import's longest task is ×${(task / median(peers)).toFixed(1)} of it`,
  );
  console.log(
    `  the browser's own delivery of the ${SONGS} chosen files to the page (one task before the page's change handler, not counted above): ${median(deliveries).toFixed(0)} ms`,
  );
  console.log(
    `  floor, reading and planning alone in the page: ${floor.toFixed(0)} ms; the import takes ×${(total / floor).toFixed(1)} (slices, file reads, the database's one transaction, the summary)`,
  );
  const databaseTotal = median(databaseTotals);
  const databaseTask = median(databaseTasks);
  console.log(
    `Song library of ${DATABASE_SONGS} songs in one OpenLP database (${(statSync(library).size / 1024 / 1024).toFixed(1)} MB), same browser, ${RUNS} runs`,
  );
  console.log(`  summary: ${databaseSummary.replace(/\s*\n\s*/g, " — ")}`);
  console.log(
    `  chooser to summary:        ${databaseTotal.toFixed(0).padStart(6)} ms  [${Math.max(...databaseTotals).toFixed(0)}]  (target ≤ ${DATABASE_TIME_TARGET_MS} ms${verdict(databaseTotal, DATABASE_TIME_TARGET_MS)})`,
  );
  console.log(
    `  longest main-thread task:  ${databaseTask.toFixed(1).padStart(6)} ms  [${Math.max(...databaseTasks).toFixed(1)}]  (target ≤ ${TASK_TARGET_MS} ms${verdict(databaseTask, TASK_TARGET_MS)})`,
  );
} finally {
  await browser.close();
  relay.stop();
  rmSync(work, { recursive: true, force: true });
}
