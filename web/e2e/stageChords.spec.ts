// Chords for the band, end to end: songs imported with their chords, on air with none on the
// projector, above their syllables on a band's stage screen, and moved from the room and the
// remote on every stage display at once.
import { execFileSync } from "node:child_process";
import { resolve } from "node:path";
import { expect, test, type Page } from "@playwright/test";
import { untilLoaded } from "./pageLoad";
import { startRelay, type RelayServer } from "./relayServer";

const SONGS = resolve(import.meta.dirname, "../control/songImport/read/fixtures");

let relay: RelayServer;
test.beforeAll(async () => {
  relay = await startRelay();
});
test.afterAll(async () => {
  await relay.stop();
});

type Placed = { chord: string; syllable: string; dx: number };

/** Each chord shown on the stage, the lyric it sits over and how far their left edges differ. */
const placed = (stage: Page): Promise<Placed[]> =>
  stage.locator("[data-chord]").evaluateAll((chords) =>
    chords.map((chord) => {
      const lyric = chord.nextElementSibling as HTMLElement;
      return {
        chord: chord.textContent ?? "",
        syllable: lyric.textContent ?? "",
        dx: Math.round(chord.getBoundingClientRect().left - lyric.getBoundingClientRect().left),
      };
    }),
  );
const chordNames = async (stage: Page) => (await placed(stage)).map((p) => p.chord);

async function relayMusic() {
  const state = await (await fetch(`${relay.base}/api/state`)).json();
  return state?.item?.music;
}

test("imported chords reach the band's stage screen only, and follow a transpose", async ({
  page,
  context,
}) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await page.goto(relay.base + "/");
  const library = page.getByRole("region", { name: "Bibliothèque" });
  await expect(library).toBeVisible(untilLoaded);

  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Importer des chants" }).click();
  await (
    await chooser
  ).setFiles([
    `${SONGS}/chordpro/swinglow.cho`,
    `${SONGS}/opensong/opensong.js-demo/Amazing Grace`,
  ]);
  const summary = page.getByRole("dialog", { name: "Import des chants" });
  await expect(summary).toContainText("2 chants importés");
  await summary.getByRole("button", { name: "Terminé" }).click();

  const stage = await context.newPage();
  await stage.setViewportSize({ width: 1920, height: 1080 });
  await stage.goto(relay.base + "/stage?chords=1");
  const projector = await context.newPage();
  await projector.setViewportSize({ width: 1920, height: 1080 });
  await projector.goto(relay.base + "/output/main");

  await library.getByRole("searchbox").fill("swing");
  await library.getByRole("button", { name: "Swing Low Sweet Chariot" }).click();
  await page.locator("[data-slide-card='0']").click();

  await expect(projector.getByText("Swing low, sweet chariot,").first()).toBeVisible(untilLoaded);
  const shown = await projector.locator("body").innerText();
  expect(shown).not.toMatch(/\b(A7|D7|G)\b|\[/);
  await expect(projector.locator("[data-chord]")).toHaveCount(0);

  await expect(stage.locator("[data-stage-chords]")).toBeVisible(untilLoaded);
  const first = (await placed(stage)).slice(0, 4);
  expect(first).toEqual([
    { chord: "D", syllable: "low, ", dx: 0 },
    { chord: "G", syllable: "chari", dx: 0 },
    { chord: "D", syllable: "ot,", dx: 0 },
    { chord: "A7", syllable: "home.", dx: 0 },
  ]);
  // Chords sit above their lyric, not beside it.
  const above = await stage
    .locator("[data-chord]")
    .first()
    .evaluate((chord) => {
      const lyric = chord.nextElementSibling as HTMLElement;
      return chord.getBoundingClientRect().bottom <= lyric.getBoundingClientRect().top + 1;
    });
  expect(above).toBe(true);

  // +2 from the control room: D G A7 become E A B7 on the stage.
  const stageRow = page.getByRole("region", { name: "Retour scène" });
  const up = stageRow.getByRole("button", { name: "Transposer d’un demi-ton plus haut" });
  await up.click();
  await up.click();
  await expect.poll(relayMusic).toEqual({ transpose: 2 });
  await expect
    .poll(() => chordNames(stage), { timeout: 1000 })
    .toEqual(expect.arrayContaining(["E", "A", "B7"]));
  expect((await chordNames(stage)).slice(0, 4)).toEqual(["E", "A", "E", "B7"]);
  await expect(stageRow.locator("[data-song-key]")).toHaveText("E (+2)");

  // +1 from the remote's "Régie scène": now in F, spelled with flats.
  const remote = await context.newPage();
  await remote.setViewportSize({ width: 390, height: 844 });
  await remote.goto(relay.base + "/remote");
  await remote.getByRole("tab", { name: "Régie scène" }).click(untilLoaded);
  await expect(remote.getByTestId("song-key")).toContainText("Tonalité E (+2)");
  await remote.getByRole("button", { name: "Transposer d’un demi-ton plus haut" }).click();
  await expect.poll(relayMusic).toEqual({ transpose: 3 });
  await expect
    .poll(() => chordNames(stage), { timeout: 1000 })
    .toEqual(expect.arrayContaining(["F", "Bb", "C7"]));
  await expect(remote.getByTestId("song-key")).toContainText("Tonalité F (+3)");
  expect(await projector.locator("[data-chord]").count()).toBe(0);

  // The room's musicians' mode puts chords on every stage display, a plain one included.
  const plainStage = await context.newPage();
  await plainStage.setViewportSize({ width: 1280, height: 720 });
  await plainStage.goto(relay.base + "/stage");
  await expect(plainStage.locator("[data-stage-current]")).toContainText(
    "Swing low, sweet chariot,",
    untilLoaded,
  );
  await expect(plainStage.locator("[data-chord]")).toHaveCount(0);
  const toggle = stageRow.getByRole("button", { name: "Accords sur le retour scène" });
  await toggle.click();
  await expect(toggle).toHaveAttribute("aria-pressed", "true");
  await expect.poll(() => chordNames(plainStage)).toEqual(await chordNames(stage));
  await toggle.click();
  await expect(plainStage.locator("[data-chord]")).toHaveCount(0);
  await page.screenshot({ path: test.info().outputPath("room-chords-1366.png") });

  // The OpenSong song: chords from its "." lines over the right letters.
  await library.getByRole("searchbox").fill("amazing");
  await library.getByRole("button", { name: "Amazing Grace" }).click();
  await page.locator("[data-slide-card='0']").click();
  await expect
    .poll(async () => (await placed(stage)).slice(0, 3))
    .toEqual([
      { chord: "D", syllable: "mazing ", dx: 0 },
      { chord: "D7", syllable: "grace ", dx: 0 },
      { chord: "G", syllable: "sweet ", dx: 0 },
    ]);
  await expect(projector.getByText(/Amazing grace how sweet/).first()).toBeVisible();
  expect(await projector.locator("[data-chord]").count()).toBe(0);
  await stage.screenshot({ path: test.info().outputPath("stage-chords-1080.png") });

  // The chord sheet of the song, from "Publier & exporter".
  await page.getByRole("button", { name: "Exporter" }).click();
  const exports = page.getByRole("dialog", { name: "Publier & exporter" });
  const [file] = await Promise.all([
    page.waitForEvent("download"),
    exports.getByRole("button", { name: "Accords de « Amazing Grace »" }).click(),
  ]);
  const path = test.info().outputPath(file.suggestedFilename());
  await file.saveAs(path);
  expect(file.suggestedFilename()).toBe("amazing-grace-accords.pdf");
  const sheet = execFileSync("pdftotext", ["-layout", "-enc", "UTF-8", path, "-"], {
    encoding: "utf8",
  });
  expect(sheet).toMatch(/D\s+D7\s+G\s+D/);
  expect(sheet).toContain("Amazing grace how sweet the sound");
});

test("chords typed in a paste are previewed beside the slides and reach only the stage", async ({
  page,
  context,
}) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await page.goto(relay.base + "/");
  await expect(page.getByRole("region", { name: "Bibliothèque" })).toBeVisible(untilLoaded);
  const stage = await context.newPage();
  await stage.goto(relay.base + "/stage?chords=1");
  const projector = await context.newPage();
  await projector.goto(relay.base + "/output/main");

  await page.getByRole("button", { name: "Coller", exact: true }).click();
  const paste = page.getByRole("dialog", { name: "Smart Auto-Split & Paste" });
  await paste
    .getByLabel("Texte à découper")
    .fill(
      [
        "Viens, Saint-Esprit",
        "",
        "Couplet 1",
        "G            C",
        "Viens, Saint-Esprit,",
        "[Em]Souffle de [D]vie",
      ].join("\n"),
    );
  await expect(paste.locator("[data-paste-summary]")).toHaveText(
    "1 diapositive · chant détecté · accords gardés pour le retour scène",
  );
  await expect(paste.locator("[data-preview-chords]")).toHaveText("G C Em D");
  // The slide as it will be projected: lyrics only.
  const drawn = paste.locator("[data-preview-slide='0'] > :first-child");
  await expect(drawn).toContainText("Souffle de vie");
  expect(await drawn.innerText()).not.toMatch(/\b(Em|G|C|D)\b|\[/);
  await paste.getByRole("button", { name: "Créer les diapositives" }).click();
  await expect(paste).toHaveCount(0);
  await page.locator("[data-slide-card='0']").click();

  await expect(projector.getByText("Souffle de vie").first()).toBeVisible(untilLoaded);
  expect(await projector.locator("body").innerText()).not.toMatch(/\b(Em|G|C|D)\b|\[/);
  await expect
    .poll(() => placed(stage))
    .toEqual([
      { chord: "G", syllable: "Viens, ", dx: 0 },
      { chord: "C", syllable: "Esprit,", dx: 0 },
      { chord: "Em", syllable: "Souffle ", dx: 0 },
      { chord: "D", syllable: "vie", dx: 0 },
    ]);
});
