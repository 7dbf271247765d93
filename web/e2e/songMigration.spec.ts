// Libraries of the programs churches leave: a folder of their files through "Importer des
// chants" in one go, EasyWorship 6's two database files chosen together, OpenLP's database; every
// song of them put on air shows its words alone on the main output (no RTF, no markup).
import { cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { expect, test, type Locator, type Page } from "@playwright/test";
import { untilLoaded } from "./pageLoad";
import { startRelay, type RelayServer } from "./relayServer";

const SONGS = resolve(import.meta.dirname, "../control/songImport/read/fixtures");
const FORMATS = [
  "easyslides",
  "easyworship",
  "easyworship6",
  "lyrix",
  "openlp",
  "powerpraise",
  "presentationmanager",
  "propresenter",
  "songbeamer",
  "songpro",
  "songshowplus",
  "sundayplus",
  "wordsofworship",
  "worshipassistant",
  "zionworx",
];
// RTF control words or groups, markup, entities or chords in brackets.
const RESIDUE = /\\[a-z]+|[{}]|<\/?[a-z]|&[a-z#]+;|\[[A-G][^\]]*\]/i;

let relay: RelayServer;
let folder: string;
test.beforeAll(async () => {
  relay = await startRelay();
  folder = mkdtempSync(join(tmpdir(), "chants-"));
  for (const format of FORMATS)
    cpSync(join(SONGS, format), join(folder, "Chants", format), { recursive: true });
});
test.afterAll(async () => {
  await relay.stop();
  rmSync(folder, { recursive: true, force: true });
});

async function openRoom(page: Page): Promise<Locator> {
  await page.goto(relay.base + "/");
  const library = page.getByRole("region", { name: "Bibliothèque" });
  await expect(library).toBeVisible(untilLoaded);
  return library;
}

async function choose(page: Page, button: string, files: string | string[]): Promise<Locator> {
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: button, exact: true }).click();
  await (await chooser).setFiles(files);
  const dialog = page.getByRole("dialog", { name: "Import des chants" });
  await expect(dialog).toBeVisible();
  return dialog;
}

type OnAir = { id: string; label?: string; text?: { lines: string[] } };
async function onAir(): Promise<OnAir | undefined> {
  const state = await (await fetch(`${relay.base}/api/state`)).json();
  return state?.program ?? undefined;
}

test("a folder of other programs' songs comes in at once, and each goes on air clean", async ({
  page,
  context,
}) => {
  test.setTimeout(120_000);
  await page.setViewportSize({ width: 1920, height: 1080 });
  const library = await openRoom(page);
  const summary = await choose(page, "Importer un dossier de chants", folder);
  await expect(summary).toContainText("13 chants importés · 10 doublons");
  await expect(summary).not.toContainText("refusé");
  await page.screenshot({ path: test.info().outputPath("summary-1920.png") });
  // Every file's song in the library, the Amazing Graces of all programs side by side.
  await summary.getByRole("button", { name: "Importer quand même" }).click();
  await expect(summary).toContainText("23 chants importés");
  await summary.getByRole("button", { name: "Terminé" }).click();

  const output = await context.newPage();
  await output.goto(relay.base + "/output/main");
  const shown = output.locator('[data-slide-kind="song"]');
  const search = library.getByRole("searchbox");
  const cards = page.locator("[data-slide-card]");
  let songs = 0;
  let previous: string | undefined;
  for (const [query, count] of [
    ["amazing", 12],
    ["lobsinget", 1],
    ["näher", 1],
    ["faithfulness", 1],
    ["garden", 3],
    ["holy holy", 1],
    ["would you be free", 1],
    ["crown him", 1],
    ["vi pløjed", 2],
  ] as const) {
    await search.fill(query);
    const rows = library.getByRole("button", { name: new RegExp(query, "i") });
    await expect(rows).toHaveCount(count);
    for (let i = 0; i < count; i++) {
      await rows.nth(i).click();
      await expect(cards.first()).toBeVisible();
      for (const text of await cards.allInnerTexts()) expect(text).not.toMatch(RESIDUE);
      await cards.first().click();
      const first = await cards.first().getAttribute("data-slide-card");
      expect(first).toBe("0");
      await expect.poll(async () => (await onAir())?.id).not.toBe(previous);
      const slide = (await onAir())!;
      previous = slide.id;
      for (const line of slide.text!.lines) expect(line).not.toMatch(RESIDUE);
      // The newest slide of a crossfade is the last one drawn.
      await expect(shown.last()).toContainText(slide.text!.lines.join(""));
      songs++;
    }
  }
  expect(songs).toBe(23);
});

test("EasyWorship 6's two files chosen together make one library; one alone names the other", async ({
  page,
}) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  const library = await openRoom(page);
  const data = join(SONGS, "easyworship6/Databases/Data");
  const alone = await choose(page, "Importer des chants", join(data, "Songs.db"));
  await expect(alone).toContainText("Aucun chant importé · 1 fichier refusé");
  await expect(alone).toContainText(
    "Il manque « SongWords.db » : choisissez-le en même temps que « Songs.db », ou importez tout le dossier.",
  );
  await alone.getByRole("button", { name: "Terminé" }).click();

  const pair = await choose(page, "Importer des chants", [
    join(data, "Songs.db"),
    join(data, "SongWords.db"),
  ]);
  await expect(pair).toContainText("3 chants importés");
  await expect(pair).not.toContainText("refusé");
  await page.screenshot({ path: test.info().outputPath("easyworship6-1366.png") });
  await pair.getByRole("button", { name: "Terminé" }).click();

  await library.getByRole("searchbox").fill("vi pløjed");
  await library.getByRole("button", { name: "Vi pløjed og vi så'de" }).click();
  // Verse, chorus, verse, chorus, verse, chorus: the chorus written out again is sung again.
  const cards = page.locator("[data-slide-card]");
  await expect(cards).toHaveCount(9);
  await cards.nth(2).click();
  await expect.poll(onAir).toMatchObject({
    label: "Refrain",
    text: {
      lines: [
        "Alle gode gaver",
        "de kommer ovenned,",
        "så tak da Gud, ja, pris dog Gud",
        "for al hans kærlighed!",
      ],
    },
  });
});

test("OpenLP's database comes in with its verses and its curly apostrophes", async ({
  page,
  context,
}) => {
  const library = await openRoom(page);
  const summary = await choose(
    page,
    "Importer des chants",
    join(SONGS, "openlp/songs-1.9.7.sqlite"),
  );
  await expect(summary).toContainText("1 chant importé");
  await summary.getByRole("button", { name: "Terminé" }).click();
  const output = await context.newPage();
  await output.goto(relay.base + "/output/main");
  await library.getByRole("searchbox").fill("twas grace");
  await library.getByRole("button", { name: "Amazing Grace" }).click();
  await expect(page.locator("[data-slide-card]")).toHaveCount(6);
  await page.locator("[data-slide-card='1']").click();
  await expect(output.locator('[data-slide-kind="song"]').last()).toContainText(
    "’Twas grace that taught my heart to fear,",
  );
});
