// Service plans as an operator keeps them: a wedding plan made beside Sunday's, renamed in the
// programme header, switched from the menu and the palette, still there after a reload and
// after a backup restored over its deletion; the phone remote heads with the current one.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, test } from "./controlRoomFixtures";
import { untilLoaded } from "./pageLoad";

const files = mkdtempSync(join(tmpdir(), "tavelune-plans-"));
test.afterAll(() => rmSync(files, { recursive: true, force: true }));

const programme = (page: Page) => page.getByRole("region", { name: "Programme", exact: true });
const planName = (page: Page) => page.getByRole("textbox", { name: "Nom du programme" });
const rows = (page: Page) =>
  page.getByRole("list", { name: "Programme", exact: true }).locator("li");

async function openPlanMenu(page: Page) {
  await programme(page).getByRole("button", { name: "Programme", exact: true }).click();
  return page.getByRole("group", { name: "Programmes enregistrés" });
}

async function switchTo(page: Page, name: string) {
  const menu = await openPlanMenu(page);
  await menu.getByRole("button", { name }).click();
  await expect(planName(page)).toHaveValue(name);
}

test("plans made, renamed and switched survive a reload and a backup restored", async ({
  room,
  relay,
  browser,
}) => {
  await expect(planName(room)).toHaveValue("Culte du dimanche");
  await expect(rows(room)).toHaveCount(5);

  const menu = await openPlanMenu(room);
  await menu.getByRole("button", { name: "Nouveau programme" }).click();
  await expect(menu).toHaveCount(0);
  await expect(planName(room)).toHaveValue("Nouveau programme");
  await expect(rows(room)).toHaveCount(0);
  await planName(room).fill("Mariage Dupont");
  await planName(room).press("Enter");
  const song = room.locator("[data-library-row]", { hasText: "Tu es la lumière" });
  await song.hover();
  await song.getByRole("button", { name: "Ajouter au programme" }).click();
  await expect(rows(room)).toHaveCount(1);

  // Escape closes the menu without clearing the screen behind it.
  await openPlanMenu(room);
  await room.keyboard.press("Escape");
  await expect(room.getByRole("group", { name: "Programmes enregistrés" })).toHaveCount(0);

  // From the keys: ↓ and Enter in the open list choose a plan, and step no slide behind it.
  await openPlanMenu(room);
  await room.keyboard.press("ArrowDown");
  await room.keyboard.press("Enter");
  await expect(planName(room)).toHaveValue("Culte du dimanche");
  await expect(rows(room)).toHaveCount(5);
  await expect(room.locator("[data-live-dot]")).toHaveCount(0);

  // The palette lists the other plans.
  await room.keyboard.press("Control+k");
  await room.getByPlaceholder("Chant, verset (Jn 3:16), action…").fill("Mariage");
  await room.getByRole("option", { name: "Ouvrir le programme « Mariage Dupont »" }).click();
  await expect(planName(room)).toHaveValue("Mariage Dupont");

  const remote = await (await browser.newContext({ serviceWorkers: "block" })).newPage();
  await remote.goto(relay.base + "/remote");
  await expect(remote.getByTestId("remote-plan")).toHaveText("Mariage Dupont", untilLoaded);

  await room.reload();
  await expect(planName(room)).toHaveValue("Mariage Dupont", untilLoaded);
  await expect(rows(room)).toHaveText([/Tu es la lumière/]);

  // A backup, then the wedding plan deleted: the restore brings it back, open as it was.
  await room.getByRole("button", { name: "Réglages" }).click();
  const settings = room.getByRole("dialog", { name: "Réglages" });
  const section = settings.getByRole("region", { name: "Bibliothèque" });
  const [download] = await Promise.all([
    room.waitForEvent("download"),
    section.getByRole("button", { name: "Sauvegarder la bibliothèque" }).click(),
  ]);
  const backup = join(files, "plans.json");
  await download.saveAs(backup);
  await settings.getByRole("button", { name: "Fermer" }).click();

  room.once("dialog", (d) => void d.accept());
  await (await openPlanMenu(room)).getByRole("button", { name: "Supprimer ce programme" }).click();
  await expect(planName(room)).toHaveValue("Culte du dimanche");
  await expect((await openPlanMenu(room)).locator("[data-plan]")).toHaveText([/Culte du dimanche/]);
  await room.keyboard.press("Escape");

  await room.getByRole("button", { name: "Réglages" }).click();
  await section.getByRole("button", { name: "Restaurer…" }).click();
  const chooser = room.waitForEvent("filechooser");
  room.once("dialog", (d) => void d.accept());
  await section.getByRole("button", { name: "Depuis un fichier de sauvegarde…" }).click();
  await (await chooser).setFiles(backup);
  await expect(room.locator("[data-toast]")).toContainText("Bibliothèque restaurée");
  await settings.getByRole("button", { name: "Fermer" }).click();
  await expect(planName(room)).toHaveValue("Mariage Dupont");
  await expect(rows(room)).toHaveCount(1);
  await expect((await openPlanMenu(room)).locator("[data-plan]")).toHaveCount(2);
  await room.keyboard.press("Escape");

  await room.reload();
  await expect(planName(room)).toHaveValue("Mariage Dupont", untilLoaded);
  await switchTo(room, "Culte du dimanche");
  await expect(rows(room)).toHaveCount(5);
  await expect(remote.getByTestId("remote-plan")).toHaveText("Culte du dimanche");
});
