// The usage report in the control room: songs put on air over two services, counted once per
// service in "Réglages", and the CSV a licence report takes.
import { readFileSync } from "node:fs";
import {
  expect,
  openControlRoom,
  pressOnRoom,
  seedSongs,
  selectItem,
  slideCards,
  test,
} from "./controlRoomFixtures";
import { openSettings } from "./bibleFixtures";

const SUNDAY = new Date(2027, 0, 3, 10, 0);
const NEXT_SUNDAY = new Date(2027, 0, 10, 10, 0);
const SONG = "Tu es la lumière";

test("songs shown several times in a service count once per service, and export as CSV", async ({
  page,
  relay,
}) => {
  await page.clock.install({ time: SUNDAY });
  await openControlRoom(page, relay);
  await seedSongs(page, 1);
  const libraryRow = page.locator("[data-library-row]").filter({ hasText: "Cantique 0" });
  await libraryRow.hover();
  await libraryRow.getByRole("button", { name: "Ajouter au programme" }).click();

  // First service: the song through several slides, another song, then the first one again.
  await selectItem(page, SONG);
  await slideCards(page).nth(0).click();
  await pressOnRoom(page, "ArrowRight");
  await pressOnRoom(page, "ArrowRight");
  await selectItem(page, "Cantique 0");
  await slideCards(page).nth(0).click();
  await slideCards(page).nth(1).click();
  await selectItem(page, SONG);
  await slideCards(page).nth(0).click();
  // Second service, a week later.
  await page.clock.setSystemTime(NEXT_SUNDAY);
  await slideCards(page).nth(1).click();

  const dialog = await openSettings(page);
  const report = dialog.getByRole("region", { name: "Rapport d'utilisation" });
  const table = report.getByRole("table", { name: "Chants projetés" });
  await expect(table.getByRole("row")).toHaveText([
    "TitreAuteursLicence ou n° CCLINombre",
    `${SONG}2`,
    "Cantique 01",
  ]);

  await report.getByLabel("Du").fill("2027-01-10");
  await expect(table.getByRole("row")).toHaveText([
    "TitreAuteursLicence ou n° CCLINombre",
    `${SONG}1`,
  ]);

  const [download] = await Promise.all([
    page.waitForEvent("download"),
    report.getByRole("button", { name: "Exporter en CSV" }).click(),
  ]);
  expect(download.suggestedFilename()).toBe("tavelunelive-rapport-2027-01-10-au-2027-01-10.csv");
  const bytes = readFileSync(await download.path());
  expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
  expect(bytes.subarray(3).toString("utf8")).toBe(
    `Titre;Auteurs;Licence ou n° CCLI;Nombre\r\n${SONG};;;1\r\n`,
  );

  // A range without a song says so, and there is nothing to export.
  await report.getByLabel("Du").fill("2027-01-11");
  await report.getByLabel("Au").fill("2027-01-12");
  await expect(report.getByText("Aucun chant projeté sur cette période.")).toBeVisible();
  await expect(report.getByRole("button", { name: "Exporter en CSV" })).toBeDisabled();
});
