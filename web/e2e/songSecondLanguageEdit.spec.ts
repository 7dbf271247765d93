// A song whose second language is cut differently from its first: editing its lyrics as text keeps
// the second language, and the slide editor edits the second language itself; the stage follows.
import { expect, test } from "@playwright/test";
import { untilLoaded } from "./pageLoad";
import { startRelay, type RelayServer } from "./relayServer";

let relay: RelayServer;
test.beforeAll(async () => {
  relay = await startRelay();
});
test.afterAll(async () => {
  await relay.stop();
});

// French verses of two lines, an English translation of three: no line-for-line reading.
const twoBlocks = [
  "Ton amour",
  "",
  "Couplet 1",
  "Ton amour remplit mon cœur",
  "Ta grâce me suffit",
  "",
  "Refrain",
  "Gloire à toi",
  "",
  "Verse 1",
  "Your love",
  "fills my heart",
  "Your grace is enough",
  "",
  "Chorus",
  "Glory to you",
].join("\n");

test("editing a bilingual song keeps its second language, and the slide editor edits it", async ({
  page,
  context,
}, info) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await page.goto(relay.base + "/");
  await expect(page.getByRole("region", { name: "Bibliothèque" })).toBeVisible(untilLoaded);
  const stage = await context.newPage();
  await stage.setViewportSize({ width: 1280, height: 720 });
  await stage.goto(relay.base + "/stage");
  const current = stage.locator("[data-stage-current]");
  const second = current.locator("[data-second-language]");

  await page.getByRole("button", { name: "Coller", exact: true }).click();
  const paste = page.getByRole("dialog", { name: "Smart Auto-Split & Paste" });
  await paste.getByLabel("Texte à découper").fill(twoBlocks);
  await paste.getByLabel("Langues").selectOption({ label: "Deux langues : deux blocs" });
  await paste.getByRole("button", { name: "Créer les diapositives" }).click();
  await expect(paste).toHaveCount(0);
  await page.locator("[data-slide-card='0']").click();
  await expect(second).toHaveText(
    ["Your love", "fills my heart", "Your grace is enough"],
    untilLoaded,
  );

  // As text, in the first language only; the dialog says the second is kept and previews it.
  await page.getByRole("button", { name: "Paroles" }).click();
  const edit = page.getByRole("dialog", { name: "Modifier les paroles" });
  await expect(edit.getByLabel("Langues")).toHaveValue("single");
  await expect(edit.locator("[data-kept-second-language]")).toContainText(
    "la deuxième langue du chant est gardée telle quelle",
  );
  const text = edit.getByLabel("Texte à découper");
  await expect(text).not.toHaveValue(/Your love/);
  await text.fill((await text.inputValue()).replace("remplit", "emplit"));
  await expect(edit.locator("[data-preview-slide='0'] [data-second-language]")).toHaveText(
    "Your lovefills my heartYour grace is enough",
  );
  await page.screenshot({ path: info.outputPath("edit-lyrics-kept-second-language.png") });
  await edit.getByRole("button", { name: "Mettre à jour" }).click();
  await expect(edit).toHaveCount(0);
  await expect(current).toContainText("Ton amour emplit mon cœur");
  await expect(second).toHaveText(["Your love", "fills my heart", "Your grace is enough"]);

  // The slide editor: a "Deuxième langue" box beside each slide's lines.
  await page.getByRole("button", { name: "Modifier", exact: true }).click();
  const editor = page.locator("[data-slide-editor]");
  const boxes = editor.getByLabel("Deuxième langue");
  await expect(boxes).toHaveCount(2);
  await expect(boxes.first()).toHaveValue("Your love\nfills my heart\nYour grace is enough");
  await boxes.first().fill("Your love fills my heart\n\nYour grace is all I need");
  await boxes.nth(1).fill("Glory, glory to you");
  await page.screenshot({ path: info.outputPath("slide-editor-second-language.png") });
  await editor.getByRole("button", { name: "Enregistrer" }).click();
  await expect(editor).toHaveCount(0);
  await expect(second).toHaveText(["Your love fills my heart", "Your grace is all I need"]);
  await expect(current).toContainText("Ton amour emplit mon cœur");
  await expect(stage.locator("[data-stage-next] [data-second-language]")).toHaveText(
    "Glory, glory to you",
  );
});
