// Shared set-up of the Bible browser tests: a relay per test, the control room opened on it, the
// settings dialog's file chooser, and where the Bible files are (the excerpts kept in the
// repository always; the complete files when shared/data/bibles/ is above the repository).
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { expect, test as base, type Page } from "@playwright/test";
import { untilLoaded } from "./pageLoad";
import { startRelay, type RelayServer } from "./relayServer";

export const FIXTURES = resolve(import.meta.dirname, "../control/bible/import/fixtures");

function sharedBibles(): string | undefined {
  for (let dir = resolve(import.meta.dirname, "../.."); ; dir = dirname(dir)) {
    const candidate = join(dir, "shared/data/bibles");
    if (existsSync(candidate)) return candidate;
    if (dirname(dir) === dir) return undefined;
  }
}
/** The complete real files, when present. */
export const REAL_BIBLES = sharedBibles();

export const test = base.extend<{ relay: RelayServer }>({
  // eslint-disable-next-line no-empty-pattern
  relay: async ({}, provide) => {
    const relay = await startRelay();
    await provide(relay);
    await relay.stop();
  },
});
test.use({ serviceWorkers: "block" });
export { expect };

export async function openRoom(page: Page, relay: RelayServer): Promise<void> {
  await page.goto(relay.base + "/");
  await expect(page.getByRole("button", { name: "Réglages" })).toBeVisible(untilLoaded);
}

export async function openSettings(page: Page) {
  await page.getByRole("button", { name: "Réglages" }).click();
  const dialog = page.getByRole("dialog", { name: "Réglages" });
  await expect(dialog).toBeVisible();
  return dialog;
}

export async function openBibleTab(page: Page) {
  await page.getByRole("button", { name: "Bible", exact: true }).click();
  const panel = page.getByLabel("Module Bible");
  await expect(panel).toBeVisible();
  return panel;
}

/** Chooses the files through "Choisir un fichier…", as an operator does. */
export async function chooseFiles(page: Page, paths: string[]): Promise<void> {
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Choisir un fichier…" }).click();
  await (await chooser).setFiles(paths);
}

/** The toast shown now (one that is leaving is inert). */
export const toast = (page: Page) => page.locator("[data-toast]:not([inert])");

/** The count as the page writes it in French ("31 102", thousands grouped). */
export const frenchCount = (page: Page, n: number): Promise<string> =>
  page.evaluate((count) => count.toLocaleString("fr-FR"), n);

/** Answers the next yes/no question and returns its text. */
export function answerNextQuestion(page: Page, accept: boolean): Promise<string> {
  return new Promise((resolveQuestion) =>
    page.once("dialog", async (dialog) => {
      resolveQuestion(dialog.message());
      await (accept ? dialog.accept() : dialog.dismiss());
    }),
  );
}
