// The control room's pictures as items: a 100-page PDF imported through the library's chooser
// (its time, its progress shown, the longest main-thread task meanwhile), then → to the first
// frame that shows a PDF page, and a picture item, on /output/main.
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { tracedTasks, WEB } from "../shared/benchTools.mjs";

const { makeDocument } = await import(
  join(WEB, "e2e/fixtures/makeDocument.mjs")
);

export const PDF_PAGES = Number(process.env.PDF_PAGES ?? 100);
const MARK_START = "tvl-pdf-import-start";
const MARK_END = "tvl-pdf-import-end";
const IMPORT_TIMEOUT_MS = 120_000;
const PRESS_GAP_MS = 700;

/**
 * In an output page: the time (ms since the epoch) of the first animation frame that starts once
 * layer `id` is in the document with its picture loaded, the frame that draws it, and whether the
 * picture was already loaded as the layer came in (fetched ahead: no frame shows the layer
 * without it). The picture is decoded while that frame is rastered; waiting for `img.decode()`
 * before asking for a frame would count one frame late whenever the decode answers after the
 * frame has begun, which a song slide's frame is never charged.
 */
function frameOfPicture(page, id) {
  return page.evaluate(
    (id) =>
      new Promise((resolve) => {
        const drawn = (img) => {
          const loadedAtMount = img.complete && img.naturalWidth > 0;
          const frame = () => {
            if (!(img.complete && img.naturalWidth > 0))
              return requestAnimationFrame(frame);
            resolve({
              at: performance.timeOrigin + performance.now(),
              loadedAtMount,
            });
          };
          requestAnimationFrame(frame);
        };
        const seen = () => {
          const img = document.querySelector(`[data-layer="${id}"] img`);
          if (!img) return false;
          observer.disconnect();
          drawn(img);
          return true;
        };
        const observer = new MutationObserver(seen);
        if (!seen())
          observer.observe(document.body, { childList: true, subtree: true });
      }),
    id,
  );
}

/** Chooses the generated PDF in the library and waits for its item in the programme. */
async function importDocument(browser, page) {
  const dir = mkdtempSync(join(tmpdir(), "tavelune-pdf-"));
  const file = join(dir, "cent-pages.pdf");
  writeFileSync(file, makeDocument(PDF_PAGES));
  await page.evaluate(
    ([startMark, endMark]) => {
      const input = document.querySelector("[data-song-import-input]");
      const seen = { pages: 0, bar: false };
      window.__pdfProgress = seen;
      input.addEventListener(
        "change",
        () => {
          window.__pdfStart = performance.now();
          console.timeStamp(startMark);
        },
        { capture: true, once: true },
      );
      window.__pdfDone = new Promise((resolve) => {
        new MutationObserver((_, observer) => {
          const bar = document.querySelector(
            '[data-pdf-progress] [role="progressbar"]',
          );
          if (bar) {
            seen.bar = true;
            seen.pages = Math.max(
              seen.pages,
              Number(bar.getAttribute("aria-valuenow")),
            );
          }
          const row = [
            ...document.querySelectorAll("[data-programme-row]"),
          ].some((r) => r.textContent.includes("cent-pages"));
          if (!row) return;
          observer.disconnect();
          requestAnimationFrame(() =>
            setTimeout(() => {
              console.timeStamp(endMark);
              resolve(performance.now() - window.__pdfStart);
            }),
          );
        }).observe(document.body, {
          childList: true,
          subtree: true,
          attributes: true,
        });
      });
    },
    [MARK_START, MARK_END],
  );
  await browser.startTracing(page, {
    // PROFILE=1 adds V8's samples, to tell which script a long task ran.
    categories: [
      "devtools.timeline",
      "toplevel",
      ...(process.env.PROFILE ? ["disabled-by-default-v8.cpu_profiler"] : []),
    ],
  });
  await page.locator("[data-song-import-input]").setInputFiles(file);
  const total = await page.evaluate(
    (timeout) =>
      Promise.race([
        window.__pdfDone,
        new Promise((_, reject) =>
          setTimeout(() => reject(new Error("PDF import timed out")), timeout),
        ),
      ]),
    IMPORT_TIMEOUT_MS,
  );
  const trace = JSON.parse((await browser.stopTracing()).toString());
  if (process.env.DUMP_TRACE)
    writeFileSync(process.env.DUMP_TRACE, JSON.stringify(trace));
  const progress = await page.evaluate(() => window.__pdfProgress);
  return {
    total,
    longest: tracedTasks(trace, MARK_START, MARK_END).longest,
    progress,
  };
}

/** Uploads the fixture picture in the media tab and adds its card to the programme. */
async function addPictureItem(page, picturePath) {
  await page.getByRole("button", { name: "Fonds & médias" }).click();
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Importer", exact: true }).click();
  await (await chooser).setFiles(picturePath);
  const card = page.locator(
    'section[aria-label="Images & vidéos"] [data-background-card="vitrail.png"]',
  );
  await card.hover();
  await card.getByRole("button", { name: "Ajouter au programme" }).click();
  await page.locator("[data-programme-row]", { hasText: "vitrail" }).waitFor();
}

/**
 * Presses `key` in the room: the time from the key to the frame that draws layer `id`, and
 * whether its picture was loaded as the layer came in.
 */
async function pressToPicture(page, output, key, id) {
  const shown = frameOfPicture(output, id);
  await page.waitForTimeout(50);
  await page.keyboard.press(key);
  const { at: frame, loadedAtMount } = await shown;
  const at = await page.evaluate(() => window.__bench.arrowAt);
  await page.waitForTimeout(PRESS_GAP_MS);
  return { ms: frame - at, loadedAtMount };
}

const itemOf = (page, title) =>
  page.evaluate(async (title) => {
    const open = await new Promise((resolve, reject) => {
      const request = indexedDB.open("tavelunelive");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const items = await new Promise((resolve) => {
      const request = open.transaction("items").objectStore("items").getAll();
      request.onsuccess = () => resolve(request.result);
    });
    open.close();
    return items.find((i) => i.title === title);
  }, title);

/**
 * After the song figure: the PDF import, then → through its pages, → from its last page to a
 * picture item and ← back to that page, each to the frame that shows the picture.
 */
export async function measureMediaItems(
  browser,
  page,
  output,
  { presses, picturePath },
) {
  const imported = await importDocument(browser, page);
  await addPictureItem(page, picturePath);
  const pdfItem = await itemOf(page, "cent-pages");
  const picture = await itemOf(page, "vitrail");

  await page
    .locator("[data-programme-row]", { hasText: "cent-pages" })
    .locator("button")
    .first()
    .click();
  await page.locator("[data-slide-card]").first().click();
  await output.locator(`[data-layer="${pdfItem.slides[0].id}"]`).waitFor();
  await page.evaluate(() => document.activeElement?.blur());
  const pageFrames = [];
  for (let i = 1; i <= presses && i < pdfItem.slides.length; i++)
    pageFrames.push(
      await pressToPicture(page, output, "ArrowRight", pdfItem.slides[i].id),
    );

  // From the document's last page, → goes to the picture item after it.
  // Cards out of view are laid out at an estimated size: scrolled to first, so that the click
  // lands where the card has settled.
  const last = page.locator("[data-slide-card]").last();
  await last.scrollIntoViewIfNeeded();
  await page.waitForTimeout(300);
  await last.click();
  await output.locator(`[data-layer="${pdfItem.slides.at(-1).id}"]`).waitFor();
  await page.evaluate(() => document.activeElement?.blur());
  const pictureFrames = [];
  const backFrames = [];
  for (let i = 0; i < presses; i++) {
    pictureFrames.push(
      await pressToPicture(page, output, "ArrowRight", picture.slides[0].id),
    );
    backFrames.push(
      await pressToPicture(page, output, "ArrowLeft", pdfItem.slides.at(-1).id),
    );
  }
  return { imported, pageFrames, pictureFrames, backFrames };
}
