// The library kept, as an operator keeps it: a backup file from the settings dialog, three songs
// deleted, the file restored and the songs back; a damaged file that changes nothing; and the
// copy the control room leaves on the relay by itself, restored from the relay's list.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { expect, test, type Page } from "@playwright/test";
import { untilLoaded } from "./pageLoad";
import { startRelay, type RelayServer } from "./relayServer";

const SONGS = resolve(import.meta.dirname, "../control/songImport/read/fixtures");
const SONG_FILES = [
  "openlyrics/023. It Is Well with My Soul.xml",
  "openlyrics/003. Be Thou My Vision.xml",
  "opensong/openlp-tests/Beautiful Garden Of Prayer",
  "chordpro/swinglow.cho",
].map((path) => join(SONGS, path));
const TITLES = [
  "It Is Well with My Soul",
  "Be Thou My Vision",
  "Beautiful Garden Of Prayer (Demonstration)",
];
/** How long the control room waits after the last change before leaving a copy on the relay. */
const SNAPSHOT_QUIET_MS = 30_000;

let relay: RelayServer;
const files = mkdtempSync(join(tmpdir(), "tavelune-backup-"));
test.beforeAll(async () => {
  relay = await startRelay();
});
test.afterAll(async () => {
  await relay.stop();
  rmSync(files, { recursive: true, force: true });
});

async function importSongs(page: Page) {
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Importer des chants" }).click();
  await (await chooser).setFiles(SONG_FILES);
  const summary = page.getByRole("dialog", { name: "Import des chants" });
  await expect(summary).toContainText("4 chants importés");
  await summary.getByRole("button", { name: "Terminé" }).click();
}

const library = (page: Page) => page.getByRole("region", { name: "Bibliothèque" }).first();
const libraryTitles = (page: Page) => library(page).locator("[data-library-row]").allInnerTexts();

async function openBackupSection(page: Page) {
  await page.getByRole("button", { name: "Réglages" }).click();
  const dialog = page.getByRole("dialog", { name: "Réglages" });
  return { dialog, section: dialog.getByRole("region", { name: "Bibliothèque" }) };
}

async function deleteSong(page: Page, title: string) {
  const row = library(page).locator("[data-library-row]", { hasText: title });
  await row.hover();
  page.once("dialog", (d) => void d.accept());
  await row.getByRole("button", { name: "Supprimer de la bibliothèque" }).click();
  await expect(row).toHaveCount(0);
}

async function restoreFile(page: Page, section: ReturnType<Page["locator"]>, path: string) {
  await section.getByRole("button", { name: "Restaurer…" }).click();
  const chooser = page.waitForEvent("filechooser");
  await section.getByRole("button", { name: "Depuis un fichier de sauvegarde…" }).click();
  await (await chooser).setFiles(path);
}

test("back up, delete three songs, restore them; a damaged file changes nothing", async ({
  page,
}) => {
  await page.goto(relay.base + "/");
  await importSongs(page);
  const before = await libraryTitles(page);

  let { dialog, section } = await openBackupSection(page);
  await expect(section.locator("[data-storage-persistence]")).not.toHaveAttribute(
    "data-storage-persistence",
    "pending",
  );
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    section.getByRole("button", { name: "Sauvegarder la bibliothèque" }).click(),
  ]);
  expect(download.suggestedFilename()).toMatch(/^tavelunelive-bibliotheque-\d{4}-\d\d-\d\d\.json$/);
  const backup = join(files, download.suggestedFilename());
  await download.saveAs(backup);
  const saved = JSON.parse(readFileSync(backup, "utf8"));
  expect(saved).toMatchObject({ format: "tavelunelive.library", version: 1 });
  expect(saved.bibles.map((b: { code: string }) => b.code).sort()).toEqual(["KJV", "LSG"]);
  await dialog.getByRole("button", { name: "Fermer" }).click();

  for (const title of TITLES) await deleteSong(page, title);
  const afterDeletion = await libraryTitles(page);
  expect(afterDeletion).toHaveLength(before.length - 3);

  // A cut-short copy of the same file: refused with its reason, the library as it was.
  const damaged = join(files, "abimee.json");
  writeFileSync(damaged, readFileSync(backup, "utf8").slice(0, 2000));
  ({ dialog, section } = await openBackupSection(page));
  await restoreFile(page, section, damaged);
  await expect(section.getByRole("alert")).toHaveText(
    "Restauration impossible : Fichier illisible : ce n'est pas du JSON. Rien n'a changé.",
  );
  await dialog.getByRole("button", { name: "Fermer" }).click();
  expect(await libraryTitles(page)).toEqual(afterDeletion);

  ({ dialog, section } = await openBackupSection(page));
  let question = "";
  page.once("dialog", (d) => {
    question = d.message();
    void d.accept();
  });
  await restoreFile(page, section, backup);
  await expect(page.locator("[data-toast]")).toContainText(
    `Bibliothèque restaurée : ${before.length} éléments.`,
  );
  expect(question).toContain(`par la sienne : ${before.length} éléments et 2 Bibles.`);
  await dialog.getByRole("button", { name: "Fermer" }).click();
  expect(await libraryTitles(page)).toEqual(before);

  // Back after a reload too: the restore was written, not only shown.
  await page.reload();
  await expect(library(page).locator("[data-library-row]")).toHaveCount(before.length, untilLoaded);
  expect(await libraryTitles(page)).toEqual(before);
});

test("the room leaves a copy on the relay after changes, and it restores from the list", async ({
  page,
}) => {
  const kept = async (): Promise<unknown[]> =>
    (await (await fetch(`${relay.base}/api/library-backup`)).json()).backups;
  const earlier = (await kept()).length;
  await page.clock.install();
  await page.goto(relay.base + "/");
  await importSongs(page);
  const imported = await libraryTitles(page);
  await page.clock.runFor(SNAPSHOT_QUIET_MS + 1_000);
  await expect.poll(kept).toHaveLength(earlier + 1);

  await deleteSong(page, "Be Thou My Vision");
  const { dialog, section } = await openBackupSection(page);
  await section.getByRole("button", { name: "Restaurer…" }).click();
  const copies = section.getByRole("list", { name: "Copies gardées par le relais" });
  await expect(copies.getByRole("listitem")).toHaveCount(earlier + 1);
  page.once("dialog", (d) => void d.accept());
  await copies.getByRole("button", { name: "Restaurer" }).first().click();
  await expect(page.locator("[data-toast]")).toContainText("Bibliothèque restaurée");
  await dialog.getByRole("button", { name: "Fermer" }).click();
  expect(await libraryTitles(page)).toEqual(imported);
});
