// The Bible tab as an operator uses it, over the demonstration versions and the excerpts kept in
// the repository: the passage, its navigation, search, themes, and sending a passage live.
import { join } from "node:path";
import type { Locator, Page } from "@playwright/test";
import {
  chooseFiles,
  expect,
  FIXTURES,
  openBibleTab,
  openRoom,
  openSettings,
  test,
  toast,
} from "./bibleFixtures";

const cards = (panel: Locator) => panel.locator("[data-slide-card]");
const applied = (panel: Locator) => panel.getByTestId("bible-applied");

async function openReference(panel: Locator, reference: string) {
  await panel.getByLabel("Référence biblique").fill(reference);
  await panel.getByRole("button", { name: "Ouvrir" }).click();
}

async function installExcerpt(page: Page, file: string, code: string) {
  const dialog = await openSettings(page);
  await dialog.getByLabel("Code").fill(code);
  await chooseFiles(page, [join(FIXTURES, file)]);
  await expect(toast(page)).toHaveText(new RegExp(`^${code} importée`));
  await dialog.getByRole("button", { name: "Fermer" }).click();
}

test.describe("the passage", () => {
  test("opens on Jn 3:16-18, one verse per slide beside the second version; grouping regroups", async ({
    page,
    relay,
  }) => {
    await openRoom(page, relay);
    const panel = await openBibleTab(page);
    await expect(panel.getByLabel("Référence biblique")).toHaveValue("Jn 3:16-18");
    await expect(applied(panel)).toHaveText("Jean 3:16-18");
    await expect(cards(panel)).toHaveCount(3);
    expect(await cards(panel).evaluateAll((els) => els.map((e) => e.dataset.slideCard))).toEqual([
      "Jean 3:16",
      "Jean 3:17",
      "Jean 3:18",
    ]);
    await expect(cards(panel).first()).toContainText("Car Dieu a tant aimé le monde");
    await expect(cards(panel).first()).toContainText("For God so loved the world");
    const toggle = panel.getByRole("switch", { name: "1 verset / diapo" });
    await expect(toggle).toHaveAttribute(
      "title",
      "Regrouper les versets courts sur une même diapositive",
    );
    await toggle.click();
    await expect(panel.getByRole("switch")).toHaveText("Versets groupés");
    // 3:16 and 3:17 together pass 260 characters; 3:17 and 3:18 do not.
    await expect(cards(panel)).toHaveCount(2);
    expect(await cards(panel).evaluateAll((els) => els.map((e) => e.dataset.slideCard))).toEqual([
      "Jean 3:16",
      "Jean 3:17-18",
    ]);
  });

  test('"Aucune" removes the layout switch and the second column; the primary is not offered', async ({
    page,
    relay,
  }) => {
    await openRoom(page, relay);
    const panel = await openBibleTab(page);
    const second = panel.getByLabel("+ comparer avec");
    await expect(second.locator("option")).toHaveText(["Aucune", "KJV — King James Version"]);
    await expect(panel.getByRole("group", { name: "Disposition des deux versions" })).toBeVisible();
    await second.selectOption("");
    await expect(panel.getByRole("group", { name: "Disposition des deux versions" })).toHaveCount(
      0,
    );
    await expect(cards(panel).first()).not.toContainText("For God so loved");
    // Kept across a reload (the preferences are stored).
    await page.reload();
    const again = await openBibleTab(page);
    await expect(again.getByLabel("+ comparer avec")).toHaveValue("");
  });

  test("the chapter arrows stay within the chapters the primary has; the book selector opens a book", async ({
    page,
    relay,
  }) => {
    await openRoom(page, relay);
    await installExcerpt(page, "fra-lsg1910.excerpt.zefania.xml", "LSG1910");
    const panel = await openBibleTab(page);
    await panel.getByLabel("Version", { exact: true }).selectOption("LSG1910");
    const book = panel.getByLabel("Livre");
    // The excerpt holds seven books; the others are disabled.
    await expect(book.locator("option:not([disabled])")).toHaveText([
      "Genèse",
      "Ruth",
      "Psaumes",
      "Matthieu",
      "Jean",
      "1 Corinthiens",
      "Apocalypse",
    ]);
    await book.selectOption({ label: "Ruth" });
    await expect(applied(panel)).toHaveText("Ruth 1");
    await expect(panel.getByLabel("Référence biblique")).toHaveValue("Ruth 1");
    await expect(cards(panel)).toHaveCount(22);
    await panel.getByRole("button", { name: "Chapitre précédent" }).click();
    await expect(applied(panel)).toHaveText("Ruth 1");
    for (const chapter of [2, 3, 4, 4]) {
      await panel.getByRole("button", { name: "Chapitre suivant" }).click();
      await expect(applied(panel)).toHaveText(`Ruth ${chapter}`);
    }
    await expect(cards(panel).last()).toHaveAttribute("data-slide-card", "Ruth 4:22");
    await openReference(panel, "Xyz 3:16");
    await expect(panel.getByRole("alert")).toHaveText("Référence non reconnue : « Xyz 3:16 »");
    await expect(applied(panel)).toHaveText("—");
    await expect(panel.getByRole("button", { name: "Chapitre suivant" })).toBeDisabled();
  });

  test('sends the passage live in split and stacked layouts; "Programme" adds it', async ({
    page,
    context,
    relay,
  }) => {
    const output = await context.newPage();
    await output.goto(relay.base + "/output/main");
    await openRoom(page, relay);
    const panel = await openBibleTab(page);
    await panel.getByRole("button", { name: "En direct" }).click();
    await expect(cards(panel).first()).toContainText("LIVE");
    await expect(cards(panel).nth(1)).not.toContainText("LIVE");
    const split = output.locator('[data-scripture-layout="split"]');
    await expect(split).toContainText("Car Dieu a tant aimé le monde");
    await expect(split).toContainText("For God so loved the world");

    await panel.getByRole("button", { name: "Superposé" }).click();
    await cards(panel).nth(2).click();
    await expect(cards(panel).nth(2)).toContainText("LIVE");
    await expect(cards(panel).first()).not.toContainText("LIVE");
    const stacked = output.locator('[data-scripture-layout="stacked"]');
    await expect(stacked).toContainText("Celui qui croit en lui n'est point jugé");
    await expect(stacked).toContainText("He that believeth on him is not condemned");

    // Another passage shown in the tab is not the one on air.
    await openReference(panel, "Ps 23");
    await expect(cards(panel)).toHaveCount(6);
    await expect(panel.getByText("LIVE", { exact: true })).toHaveCount(0);

    await panel.getByRole("button", { name: "Programme" }).click();
    await expect(toast(page)).toHaveText("Psaumes 23 · LSG + KJV ajouté au programme");
    await expect(page.getByRole("region", { name: "Programme" }).first()).toContainText(
      "Psaumes 23 · LSG + KJV",
    );
    // The new item shows in the centre.
    await expect(page.locator("[data-item-editor]").getByLabel("Titre")).toHaveValue(
      "Psaumes 23 · LSG + KJV",
    );
    await openBibleTab(page);

    // "Carte verset" opens the export dialog on the passage's first slide, without going live.
    await panel.getByRole("button", { name: "Carte verset" }).click();
    await expect(page.getByRole("dialog", { name: "Publier & exporter" })).toBeVisible();
    await expect(stacked).toContainText("Celui qui croit en lui n'est point jugé");
  });
});

test.describe("search and themes", () => {
  test("searches on every keystroke, with its messages", async ({ page, relay }) => {
    await openRoom(page, relay);
    const panel = await openBibleTab(page);
    await panel.getByRole("button", { name: "Recherche" }).click();
    const box = panel.getByLabel("Rechercher dans les Bibles");
    await expect(box).toBeFocused();
    await expect(box).toHaveAttribute(
      "placeholder",
      "Mots-clés dans toutes les versions installées (ex. paix cœur, shepherd)",
    );
    await box.pressSequentially("pa");
    await expect(panel).toContainText(
      "Tapez au moins 3 lettres. Les accents et majuscules sont ignorés.",
    );
    await box.pressSequentially("ix");
    await expect(panel.locator("[data-hit]").first()).toBeVisible();
    await box.fill("xyzzy");
    await expect(panel).toContainText("Aucun verset ne contient tous ces mots.");
  });

  test('"coeur" finds "cœur" and marks it', async ({ page, relay }) => {
    await openRoom(page, relay);
    const panel = await openBibleTab(page);
    await panel.getByRole("button", { name: "Recherche" }).click();
    await panel.getByLabel("Rechercher dans les Bibles").fill("coeur");
    const hit = panel.locator('[data-hit="Matthieu 11:29 · LSG"]');
    await expect(hit).toContainText("doux et humble de cœur");
    await expect(hit.locator("mark")).toHaveText(["cœur"]);
  });

  test("a hit from the second version opens the reference in the primary", async ({
    page,
    relay,
  }) => {
    await openRoom(page, relay);
    const panel = await openBibleTab(page);
    await panel.getByRole("button", { name: "Recherche" }).click();
    await panel.getByLabel("Rechercher dans les Bibles").fill("shepherd");
    const hits = panel.locator("[data-hit]");
    await expect(hits).toHaveCount(1);
    await expect(hits.first()).toHaveAttribute("data-hit", "Psaumes 23:1 · KJV");
    await hits.first().click();
    await expect(panel.getByRole("button", { name: "Passage", pressed: true })).toBeVisible();
    await expect(applied(panel)).toHaveText("Psaumes 23:1");
    await expect(cards(panel).first()).toContainText("L'Éternel est mon berger");
  });

  test("the themes show each first verse, or that the version lacks it, and open it", async ({
    page,
    relay,
  }) => {
    await openRoom(page, relay);
    const panel = await openBibleTab(page);
    await panel.getByRole("button", { name: "Thèmes" }).click();
    const love = panel.getByRole("region", { name: "Amour" });
    await expect(love.getByRole("button")).toHaveCount(5);
    await expect(love.getByRole("button").first()).toContainText("Jean 3:16Car Dieu a tant aimé");
    await expect(love.getByRole("button").nth(2)).toContainText(
      "1 Jean 4:7-8— (absent de cette version)",
    );
    await panel.getByRole("region", { name: "Berger" }).getByRole("button").first().click();
    await expect(applied(panel)).toHaveText("Psaumes 23:1-6");
    await expect(cards(panel)).toHaveCount(6);
  });

  test("without any version the tab says where to install one", async ({ page, relay }) => {
    await openRoom(page, relay);
    const dialog = await openSettings(page);
    page.on("dialog", (question) => question.accept());
    for (const code of ["KJV", "LSG"])
      await dialog.getByRole("button", { name: `Supprimer ${code}` }).click();
    await expect(dialog.locator("[data-bible]")).toHaveCount(0);
    await dialog.getByRole("button", { name: "Fermer" }).click();
    const panel = await openBibleTab(page);
    await expect(panel.getByRole("alert")).toHaveText(
      "Aucune Bible installée : importez-en une dans Réglages.",
    );
    await expect(panel.getByRole("button", { name: "Chapitre suivant" })).toBeDisabled();
  });
});
