// A song's credits as the church shows them: imported with the song, the licence set once in
// "Réglages", the line at the foot of the projection's first slide and under the title in the PDF.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { expect, expectOnAir, slideCards, test } from "./controlRoomFixtures";

const SONG = resolve(
  import.meta.dirname,
  "../control/songImport/read/fixtures/openlyrics/003. Be Thou My Vision.xml",
);
const CREDIT =
  "Dallan Forgaill, Mary E. Byrne (pub.1905) · © Public Domain · CCLI 7018310 · " +
  "50 Favorites (2013) n° 3 · Licence CCLI n° 1234567";

const files = mkdtempSync(join(tmpdir(), "tavelune-credits-"));
test.afterAll(() => rmSync(files, { recursive: true, force: true }));

test("the credit line shows on the first slide and prints in the PDF", async ({ room, output }) => {
  const chooser = room.waitForEvent("filechooser");
  await room.getByRole("button", { name: "Importer des chants" }).click();
  await (await chooser).setFiles(SONG);
  const summary = room.getByRole("dialog", { name: "Import des chants" });
  await expect(summary).toContainText("1 chant importé");
  await summary.getByRole("button", { name: "Terminé" }).click();

  await room.getByRole("button", { name: "Réglages" }).click();
  const credits = room.getByRole("region", { name: "Crédits des chants" });
  await expect(credits.getByLabel("Afficher les crédits")).toHaveValue("first");
  await credits.getByLabel("N° de licence CCLI de l'église").fill("1234567");
  await credits.getByRole("button", { name: "Enregistrer la licence" }).click();
  await room.keyboard.press("Escape");

  const library = room.getByRole("region", { name: "Bibliothèque" });
  await library.getByRole("button", { name: "Be Thou My Vision" }).click();
  await slideCards(room).nth(0).click();
  await expectOnAir(output, "Be Thou my Vision, O Lord of my heart");
  const line = output.locator('[data-composition="main"] [data-credit-line]');
  await expect(line).toHaveText(CREDIT);
  const box = await line.boundingBox();
  const viewport = output.viewportSize()!;
  // Small, and at the foot of the picture.
  expect(box!.y).toBeGreaterThan(viewport.height * 0.9);
  await slideCards(room).nth(1).click();
  await expectOnAir(output, "Be Thou my Wisdom");
  await expect(line).toHaveCount(0);

  await room.getByRole("button", { name: "Exporter" }).click();
  const dialog = room.getByRole("dialog", { name: "Publier & exporter" });
  const [download] = await Promise.all([
    room.waitForEvent("download"),
    dialog.getByRole("button", { name: "« Be Thou My Vision »" }).click(),
  ]);
  const path = join(files, download.suggestedFilename());
  await download.saveAs(path);
  const text = execFileSync("pdftotext", ["-enc", "UTF-8", path, "-"], { encoding: "utf8" });
  expect(text.replace(/\s+/g, " ")).toContain(`Be Thou My Vision ${CREDIT}`);

  // The slideshow carries the line on the same slide as the projection.
  await dialog.getByRole("tab", { name: "Diaporama HTML" }).click();
  const [show] = await Promise.all([
    room.waitForEvent("download"),
    dialog.getByRole("button", { name: "Télécharger le diaporama" }).click(),
  ]);
  const html = readFileSync((await show.path())!, "utf8");
  expect(html.match(/<p class="cr"[^>]*>([^<]*)<\/p>/g)).toEqual([
    `<p class="cr" dir="auto">${CREDIT.replace(/&/g, "&amp;")}</p>`,
  ]);
});
