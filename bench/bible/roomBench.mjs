// The Bible module in the real control room, in Chromium against the real relay: importing each
// complete file through the settings dialog (choice to toast, and the longest main-thread task
// meanwhile), then a keystroke in the "Recherche" box until its results are painted.

import { existsSync } from "node:fs";
import { join } from "node:path";
import { startRelay } from "../shared/benchTools.mjs";

export const IMPORT_TO_TOAST_TARGET_MS = 1500;
export const LONG_TASK_TARGET_MS = 50;
export const KEYSTROKE_TARGET_MS = 50;
const TOAST_TIMEOUT_MS = 30_000;
const IDLE_FLOOR_MS = 1000;
const WHOLE_LIST_WAIT_MS = 300;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

async function openRoom(page, base) {
  await page.goto(base + "/");
  await page.getByRole("button", { name: "Réglages" }).waitFor();
}

/** Chooses the files in the settings dialog; the time from the chooser's change to the toast. */
async function timedImport(page, paths, code) {
  await page.getByRole("button", { name: "Réglages" }).click();
  const dialog = page.getByRole("dialog", { name: "Réglages" });
  await dialog.getByLabel("Code").fill(code);
  // The floor: the longest task of an idle second in the same page, just before the choice.
  const idleLongest = await page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        const tasks = [];
        const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries()));
        observer.observe({ type: "longtask" });
        setTimeout(() => {
          observer.disconnect();
          resolve(Math.max(0, ...tasks.map((t) => t.duration)));
        }, ms);
      }),
    IDLE_FLOOR_MS,
  );
  await page.evaluate(() => {
    const w = window;
    w.benchLongTasks = [];
    w.benchObserver?.disconnect();
    w.benchObserver = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) w.benchLongTasks.push(entry);
    });
    w.benchObserver.observe({ type: "longtask" });
    w.benchImport = new Promise((resolve) => {
      const input = document.querySelector('input[aria-label="Fichier de Bible"]');
      input.addEventListener(
        "change",
        () => {
          const start = performance.now();
          const seen = new MutationObserver(() => {
            const toast = document.querySelector("[data-toast]:not([inert])");
            if (!toast || !/importée|Import impossible/.test(toast.textContent)) return;
            seen.disconnect();
            const end = performance.now();
            // Long tasks are reported after they end: give the last one a moment to arrive.
            setTimeout(() => {
              const during = w.benchLongTasks.filter(
                (t) => t.startTime + t.duration >= start && t.startTime <= end,
              );
              resolve({
                ms: end - start,
                text: toast.textContent,
                longest: Math.max(0, ...during.map((t) => t.duration)),
                longTasks: during.length,
              });
            }, 200);
          });
          seen.observe(document.body, { subtree: true, childList: true, characterData: true });
        },
        { once: true, capture: true },
      );
    });
  });
  const chooser = page.waitForEvent("filechooser");
  await dialog.getByRole("button", { name: "Choisir un fichier…" }).click();
  await (await chooser).setFiles(paths);
  const result = await page.evaluate(
    (timeout) =>
      Promise.race([
        window.benchImport,
        new Promise((_, reject) => setTimeout(() => reject(new Error("no toast")), timeout)),
      ]),
    TOAST_TIMEOUT_MS,
  );
  await dialog.getByRole("button", { name: "Fermer" }).click();
  return { ...result, idleLongest };
}

const SEARCH_BOX = "Rechercher dans les Bibles";

/** Types all of the text but its last character, then times that last keystroke to paint. */
async function timedKeystroke(page, query, label = SEARCH_BOX) {
  const box = page.getByLabel(label, { exact: true });
  await box.fill(query.slice(0, -1));
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 30))));
  const painted = page.evaluate(
    (label) =>
      new Promise((resolve) => {
        const box = document.querySelector(`input[aria-label="${label}"]`);
        box.addEventListener(
          "keydown",
          (event) => {
            const start = event.timeStamp;
            // The input event and its render run in this same task; the frame after it paints
            // them, and a message posted from that frame's callback runs once it is painted.
            requestAnimationFrame(() => {
              const channel = new MessageChannel();
              channel.port1.onmessage = () =>
                resolve({
                  ms: performance.now() - start,
                  hits: Number(document.querySelector("[data-hits]")?.dataset.hits ?? 0),
                });
              channel.port2.postMessage(0);
            });
          },
          { once: true, capture: true },
        );
      }),
    label,
  );
  await box.press(query.slice(-1));
  const result = await painted;
  // The whole list follows the first screen in a render of its own.
  await page.waitForTimeout(WHOLE_LIST_WAIT_MS);
  const total = await page.evaluate(() =>
    Number(document.querySelector("[data-hits]")?.dataset.hits ?? 0),
  );
  return { ...result, total };
}

/**
 * `complete`: [{ key, paths, code }] each timed in a fresh page; `searchSet`: the codes and paths
 * installed together before the keystrokes; `queries`: what is typed.
 */
export async function measureRoom({ chromium, binary, staticDir, complete, searchSet, queries, runs }) {
  if (!existsSync(binary) || !existsSync(join(staticDir, "index.html"))) {
    console.log(`\n== Control room: no relay binary or build (${binary}, ${staticDir}); skipped.`);
    return;
  }
  const relay = await startRelay(binary, staticDir);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
    headless: true,
  });
  try {
    console.log(`\n== Control room in Chromium ${browser.version()}, through the settings dialog`);
    for (const { key, paths, code } of complete) {
      const rows = [];
      for (let run = 0; run < runs; run++) {
        const context = await browser.newContext({ serviceWorkers: "block" });
        const page = await context.newPage();
        // LSG and KJV replace the demonstration versions.
        page.on("dialog", (question) => question.accept());
        await openRoom(page, relay.base);
        rows.push(await timedImport(page, paths, code));
        await context.close();
      }
      const ms = median(rows.map((r) => r.ms));
      const longest = Math.max(...rows.map((r) => r.longest));
      const idle = Math.max(...rows.map((r) => r.idleLongest));
      const over = ms > IMPORT_TO_TOAST_TARGET_MS ? "  OVER" : "";
      const longOver = longest > LONG_TASK_TARGET_MS ? "  OVER" : "";
      console.log(
        `import ${key.padEnd(7)} choice → toast median ${ms.toFixed(0).padStart(5)} ms (target ≤ ${IMPORT_TO_TOAST_TARGET_MS} ms${over})  ` +
          `longest main-thread task ${longest.toFixed(0).padStart(3)} ms (target ≤ ${LONG_TASK_TARGET_MS} ms${longOver}; ` +
          `idle second before it: ${idle.toFixed(0)} ms)  ` +
          `« ${rows[0].text} »`,
      );
    }

    const context = await browser.newContext({ serviceWorkers: "block" });
    const page = await context.newPage();
    page.on("dialog", (question) => question.accept());
    await openRoom(page, relay.base);
    for (const { paths, code } of searchSet) await timedImport(page, paths, code);
    await page.getByRole("button", { name: "Bible", exact: true }).click();
    await page.getByRole("button", { name: "Recherche", exact: true }).click();
    const installed = searchSet.map((s) => s.code).join(", ");
    // The floor: the same keystroke in the reference box, which recomputes nothing.
    const floorRows = [];
    await page.getByRole("button", { name: "Passage", exact: true }).click();
    for (let run = 0; run < runs * 3; run++)
      floorRows.push(await timedKeystroke(page, "Jn 3:16-18", "Référence biblique"));
    const floor = median(floorRows.map((r) => r.ms));
    await page.getByRole("button", { name: "Recherche", exact: true }).click();
    for (const query of queries) {
      const rows = [];
      await timedKeystroke(page, query); // warm-up
      for (let run = 0; run < runs * 3; run++) rows.push(await timedKeystroke(page, query));
      const ms = median(rows.map((r) => r.ms));
      const over = ms > KEYSTROKE_TARGET_MS ? "  OVER" : "";
      console.log(
        `search ${JSON.stringify(query).padEnd(12)} keystroke → results painted median ${ms.toFixed(1).padStart(5)} ms ` +
          `(target ≤ ${KEYSTROKE_TARGET_MS} ms${over}), max ${Math.max(...rows.map((r) => r.ms)).toFixed(1)} ms, ` +
          `${rows[0].hits} hits painted, ${rows[0].total} in all over ${installed}; ` +
          `×${(ms / floor).toFixed(1)} a keystroke that ` +
          `searches nothing (${floor.toFixed(1)} ms)`,
      );
    }
    await context.close();
  } finally {
    await browser.close();
    relay.stop();
  }
}
