// A song pasted in two languages, line by line: previewed with its second language under the
// first, saved, and on air on the stage display in both.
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

test("alternating lines pasted with the two-languages choice become a song's second language", async ({
  page,
  context,
}, info) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await page.goto(relay.base + "/");
  await expect(page.getByRole("region", { name: "Bibliothèque" })).toBeVisible(untilLoaded);
  const stage = await context.newPage();
  await stage.goto(relay.base + "/stage");

  await page.getByRole("button", { name: "Coller", exact: true }).click();
  const paste = page.getByRole("dialog", { name: "Smart Auto-Split & Paste" });
  await paste
    .getByLabel("Texte à découper")
    .fill(
      [
        "Ton amour",
        "",
        "Couplet 1",
        "Ton amour remplit mon cœur",
        "Your love fills my heart",
        "Alléluia",
        "Hallelujah",
      ].join("\n"),
    );
  await paste.getByLabel("Langues").selectOption({ label: "Deux langues : lignes alternées" });
  const drawn = paste.locator("[data-preview-slide='0']");
  await expect(drawn.locator("[data-second-language]")).toHaveText(
    "Your love fills my heartHallelujah",
  );
  await page.screenshot({ path: info.outputPath("paste-two-languages.png") });
  await paste.getByRole("button", { name: "Créer les diapositives" }).click();
  await expect(paste).toHaveCount(0);
  await page.locator("[data-slide-card='0']").click();

  const current = stage.locator("[data-stage-current]");
  await expect(current.locator("[data-second-language]")).toHaveText(
    ["Your love fills my heart", "Hallelujah"],
    untilLoaded,
  );
  await expect(current).toContainText("Ton amour remplit mon cœur");
  await expect(current).toContainText("Alléluia");
});
