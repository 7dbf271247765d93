// The preview scaler in Chromium: the stage follows the width of its box.
import { rmSync } from "node:fs";
import { expect, test } from "@playwright/test";
import { HARNESS_PATH, serveHarness, type HarnessServer } from "./harness/buildHarness";
import { buildRenderHarness } from "./renderHarness/buildRenderHarness";

let outDir: string;
let served: HarnessServer;
test.beforeAll(async () => {
  outDir = await buildRenderHarness();
  served = await serveHarness(outDir);
});
test.afterAll(async () => {
  await served.close();
  rmSync(outDir, { recursive: true, force: true });
});

test("a preview box scales the stage to its width and follows its changes", async ({ page }) => {
  await page.goto(`${served.origin}${HARNESS_PATH}index.html`);
  const stage = page.locator("[data-stage]");
  await expect(stage).toHaveCSS("transform", "matrix(0.25, 0, 0, 0.25, 0, 0)");
  expect(await stage.boundingBox()).toEqual({ x: 0, y: 0, width: 480, height: 270 });
  await expect(page.locator('[data-theme="ocean"]')).toBeVisible();
  await expect(page.locator("[data-theme-canvas]")).toHaveCount(0);

  await page.evaluate(() => window.setBoxWidth(960));
  await expect(stage).toHaveCSS("transform", "matrix(0.5, 0, 0, 0.5, 0, 0)");
  expect((await page.locator("[data-stage]").locator("..").boundingBox())?.height).toBe(540);
});
