// Songs in, as an operator brings them: the whole song folder through "Importer des chants",
// the summary, a hymn found and put on air, and the same folder again offered as duplicates.
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { expect, test, type Page } from "@playwright/test";
import { untilLoaded } from "./pageLoad";
import { startRelay, type RelayServer } from "./relayServer";

const SONGS = resolve(import.meta.dirname, "../control/songImport/read/fixtures");
const allFiles = (folder: string): string[] =>
  readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? allFiles(path) : [path];
  });

let relay: RelayServer;
test.beforeAll(async () => {
  relay = await startRelay();
});
test.afterAll(async () => {
  await relay.stop();
});

async function importFolder(page: Page) {
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Importer des chants" }).click();
  await (await chooser).setFiles(allFiles(SONGS));
  const dialog = page.getByRole("dialog", { name: "Import des chants" });
  await expect(dialog).toBeVisible();
  return dialog;
}

async function onAir(): Promise<{ label?: string; text?: { lines: string[] } } | undefined> {
  const state = await (await fetch(`${relay.base}/api/state`)).json();
  return state?.program ?? undefined;
}

test("the song folder comes in, a hymn goes on air, and a second import offers duplicates", async ({
  page,
}) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await page.goto(relay.base + "/");
  const library = page.getByRole("region", { name: "Bibliothèque" });
  await expect(library).toBeVisible(untilLoaded);

  const summary = await importFolder(page);
  await expect(summary).toContainText("28 chants importés · 18 doublons · 2 fichiers refusés");
  const refused = summary.getByRole("region", { name: "2 fichiers refusés" });
  await expect(refused).toContainText("InvalidXml.xml");
  await expect(refused).toContainText("XML invalide : </theme> ferme <th> (ligne 13).");
  await expect(refused).toContainText("Fichier caché du système : ignoré.");
  const imported = summary.getByRole("region", { name: "28 chants importés" });
  for (const title of ["It Is Well with My Soul", "Mám zde přítele", "Ô mon cœur, loue l’Éternel"])
    await expect(imported.getByText(title, { exact: true })).toBeVisible();
  await summary.getByRole("button", { name: "Terminé" }).click();
  await expect(summary).toBeHidden();

  await library.getByRole("searchbox").fill("it is well");
  await library.getByRole("button", { name: "It Is Well with My Soul" }).click();
  // Couplet 1, then the refrain printed once in the file but sung after every verse.
  await expect(page.locator("[data-slide-card]")).toHaveCount(12);
  await page.locator("[data-slide-card='1']").click();
  await expect.poll(onAir).toMatchObject({
    label: "Refrain",
    text: { lines: ["It is well with my soul,", "It is well, it is well with my soul."] },
  });
  await page.locator("[data-slide-card='2']").click();
  await expect.poll(async () => (await onAir())?.label).toBe("Couplet 2");

  const again = await importFolder(page);
  await expect(again).toContainText("Aucun chant importé · 46 doublons · 2 fichiers refusés");
  await expect(
    again
      .getByRole("region", { name: "46 doublons" })
      .getByText("It Is Well with My Soul", { exact: true }),
  ).toBeVisible();
  await again.getByRole("button", { name: "Importer quand même" }).click();
  await expect(again).toContainText("46 chants importés · 2 fichiers refusés");
  await expect(again.getByRole("button", { name: "Importer quand même" })).toHaveCount(0);
  await again.getByRole("button", { name: "Terminé" }).click();
  await library.getByRole("searchbox").fill("it is well");
  await expect(library.getByRole("button", { name: "It Is Well with My Soul" })).toHaveCount(2);
});

test("song files dropped on the library list are imported", async ({ page }) => {
  await page.goto(relay.base + "/");
  const drop = page.locator("[data-song-drop]");
  await expect(drop).toBeVisible(untilLoaded);
  const files = [
    { name: "ton-amour.chopro", path: "francais/ton-amour.chopro" },
    { name: "Ô mon cœur - windows-1252.txt", path: "francais/Ô mon cœur - windows-1252.txt" },
  ].map(({ name, path }) => ({
    name,
    bytes: [...readFileSync(join(SONGS, path))],
  }));
  const data = await page.evaluateHandle((list) => {
    const transfer = new DataTransfer();
    for (const f of list) transfer.items.add(new File([new Uint8Array(f.bytes)], f.name));
    return transfer;
  }, files);
  await drop.dispatchEvent("dragover", { dataTransfer: data });
  await expect(drop).toContainText("Déposez pour importer les chants");
  await drop.dispatchEvent("drop", { dataTransfer: data });
  const summary = page.getByRole("dialog", { name: "Import des chants" });
  await expect(summary).toContainText("2 chants importés");
  await expect(summary.getByText("Ô mon cœur, loue l’Éternel", { exact: true })).toBeVisible();
});
