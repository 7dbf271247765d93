// Publish and export as an operator does it, in the control room served by the real relay: the
// editor's "Exporter" button and a scripture slide's "Carte verset".
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { expect, test, type Page } from "@playwright/test";
import { startRelay, type RelayServer } from "./relayServer";

let relay: RelayServer;
const files = mkdtempSync(join(tmpdir(), "tavelune-export-room-"));
test.beforeAll(async () => {
  relay = await startRelay();
});
test.afterAll(async () => {
  await relay.stop();
  rmSync(files, { recursive: true, force: true });
});

async function download(page: Page, click: () => Promise<void>) {
  const [file] = await Promise.all([page.waitForEvent("download"), click()]);
  const path = join(files, file.suggestedFilename());
  await file.saveAs(path);
  return { name: file.suggestedFilename(), path };
}

test("from the demonstration programme: PDF, Markdown, a song's slideshow and a verse card", async ({
  page,
}) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await page.goto(relay.base + "/");
  const programme = page.getByRole("list", { name: "Programme" });
  await programme.getByRole("button", { name: /Tu es la lumière/ }).click();
  await page.getByRole("button", { name: "Exporter" }).click();

  const dialog = page.getByRole("dialog", { name: "Publier & exporter" });
  await expect(dialog.getByRole("tab")).toHaveText([
    "PDF",
    "Markdown / texte",
    "Diaporama HTML",
    "OpenLyrics",
    "JSON",
  ]);
  const pdf = await download(page, () =>
    dialog.getByRole("button", { name: "Tout le programme (5 éléments)" }).click(),
  );
  expect(pdf.name).toBe("culte-du-dimanche.pdf");
  const text = execFileSync("pdftotext", ["-enc", "UTF-8", pdf.path, "-"], { encoding: "utf8" });
  for (const title of ["Culte du dimanche", "Tu es la lumière", "Jean 3:16-18 · LSG + KJV"]) {
    expect(text).toContain(title);
  }
  expect(
    (
      await download(page, () =>
        dialog.getByRole("button", { name: "« Tu es la lumière »" }).click(),
      )
    ).name,
  ).toBe("tu-es-la-lumiere.pdf");

  await dialog.getByRole("tab", { name: "Markdown / texte" }).click();
  await dialog.getByRole("button", { name: "Tout le programme" }).click();
  const md = await download(page, () =>
    dialog.getByRole("button", { name: "Télécharger" }).click(),
  );
  expect(md.name).toBe("culte-du-dimanche.md");
  expect(readFileSync(md.path, "utf8")).toMatch(
    /^# Culte du dimanche\n\n## Le culte commence dans 5 min\n/,
  );

  await dialog.getByRole("tab", { name: "Diaporama HTML" }).click();
  const html = await download(page, () =>
    dialog.getByRole("button", { name: "Télécharger le diaporama" }).click(),
  );
  expect(html.name).toBe("tu-es-la-lumiere.html");
  const whole = await download(page, () =>
    dialog.getByRole("button", { name: "Tout le programme (5 éléments)" }).click(),
  );
  expect(whole.name).toBe("culte-du-dimanche.html");

  await page.goto(`file://${html.path}`);
  await expect(page.locator("#n")).toHaveText(/^1\/\d+$/);
  await expect(page.locator("section.on")).toHaveAttribute("data-label", "Couplet 1");
  await expect(page.locator("footer")).toContainText("Tu es la lumière ·");
  // The four lines of the first verse stay four lines, as on the projector, at any size.
  for (const viewport of [
    { width: 1280, height: 720 },
    { width: 1920, height: 1080 },
  ]) {
    await page.setViewportSize(viewport);
    const { lines, slide } = await shownLines(page);
    expect(lines, `${viewport.width}×${viewport.height}`).toHaveLength(4);
    for (const line of lines) {
      expect(line.left).toBeGreaterThanOrEqual(slide.left);
      expect(line.right).toBeLessThanOrEqual(slide.right);
    }
  }
  await page.screenshot({ path: test.info().outputPath("slideshow-1920.png") });

  await page.goto(`file://${whole.path}`);
  await expect(page.locator("footer")).toContainText("Culte du dimanche ·");
  const slides = await page.locator("section").count();
  await expect(page.locator("#n")).toHaveText(`1/${slides}`);
  const labels = await page.locator("section").evaluateAll((s) => s.map((e) => e.dataset.label));
  expect(labels).toEqual(expect.arrayContaining(["5:00", "Bienvenue", "Couplet 1", "Jean 3:16"]));
});

/** The rendered lines of the slide shown (a wrapped line counts twice), and the slide's box. */
async function shownLines(page: Page) {
  await page.evaluate(() => document.fonts.ready);
  return page.evaluate(() => {
    const box = (r: DOMRect) => ({ left: r.left, right: r.right, top: r.top });
    const slide = document.querySelector("section.on .stage")!.getBoundingClientRect();
    const lines = [...document.querySelectorAll("section.on .l > div")].flatMap((div) => {
      const range = document.createRange();
      range.selectNodeContents(div);
      const rows = new Map<number, { left: number; right: number; top: number }>();
      for (const r of range.getClientRects()) {
        const row = rows.get(Math.round(r.top));
        rows.set(
          Math.round(r.top),
          row
            ? { ...row, left: Math.min(row.left, r.left), right: Math.max(row.right, r.right) }
            : box(r),
        );
      }
      return [...rows.values()];
    });
    return { lines, slide: box(slide) };
  });
}

test("a scripture slide's verse card opens the card editor alone and downloads the card", async ({
  page,
}) => {
  await page.goto(relay.base + "/");
  await page
    .getByRole("list", { name: "Programme" })
    .getByRole("button", { name: /Jean 3:16-18/ })
    .click();
  const card = page.locator("[data-slide-card='0']");
  await card.hover();
  await card.getByRole("button", { name: "Carte verset" }).click();
  const dialog = page.getByRole("dialog", { name: "Publier & exporter" });
  await expect(dialog.getByText("Jean 3:16", { exact: true }).first()).toBeVisible();
  await expect(dialog.getByRole("tab")).toHaveCount(0);
  await expect(page.locator("[data-live]")).toHaveCount(0); // the card did not go on air
  const png = await download(page, () => dialog.getByRole("button", { name: "PNG" }).click());
  expect(png.name).toBe("jean-3-16-square.png");
  const bytes = readFileSync(png.path);
  expect([bytes.readUInt32BE(16), bytes.readUInt32BE(20)]).toEqual([1080, 1080]);
});
