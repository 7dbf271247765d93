// The media tab with media, the "Sorties" dialog and "Connecter un mobile" at the two screen
// sizes the room is used at: saved as screenshots, and checked for nothing spilling sideways.
import type { Locator, Page } from "@playwright/test";
import { expect, FIXTURES, openControlRoom, test } from "./controlRoomFixtures";

/** Nothing inside is wider than the element itself. */
async function expectNoSidewaysSpill(element: Locator) {
  const { scrollWidth, clientWidth } = await element.evaluate((el) => ({
    scrollWidth: el.scrollWidth,
    clientWidth: el.clientWidth,
  }));
  expect(scrollWidth).toBeLessThanOrEqual(clientWidth);
}

async function expectFitsTheWindow(page: Page, dialog: Locator) {
  const box = (await dialog.boundingBox())!;
  const viewport = page.viewportSize()!;
  expect(box.y).toBeGreaterThanOrEqual(0);
  expect(box.height).toBeLessThanOrEqual(viewport.height * 0.88 + 1);
  expect(box.x + box.width).toBeLessThanOrEqual(viewport.width);
}

for (const viewport of [
  { width: 1366, height: 768 },
  { width: 1920, height: 1080 },
]) {
  test(`screenshots at ${viewport.width}×${viewport.height}`, async ({ page, relay }, info) => {
    await page.setViewportSize(viewport);
    await page.route("**/api/info", (route) =>
      route.fulfill({ json: { port: 8080, addresses: ["192.168.1.23", "[fd12:3456::17]"] } }),
    );
    await openControlRoom(page, relay);
    await page.getByRole("button", { name: "Fonds & médias" }).click();
    const chooser = page.waitForEvent("filechooser");
    await page.getByRole("button", { name: "Importer", exact: true }).click();
    await (await chooser).setFiles([`${FIXTURES}vitrail.png`, `${FIXTURES}boucle.mp4`]);
    const media = page.locator('section[aria-label="Images & vidéos"] [data-background-card]');
    await expect(media).toHaveCount(2);
    await media.nth(1).locator("button[aria-pressed]").click();
    const panel = page.locator("[data-media-panel]");
    await expectNoSidewaysSpill(panel.locator("> div").first());
    await page.waitForTimeout(400);
    await page.screenshot({ path: info.outputPath(`media-${viewport.width}.png`) });
    await page.getByRole("heading", { name: "Images & vidéos" }).scrollIntoViewIfNeeded();
    await page.waitForTimeout(200);
    await page.screenshot({ path: info.outputPath(`media-grid-${viewport.width}.png`) });

    await page.getByRole("button", { name: "Sorties", exact: true }).click();
    const outputs = page.getByRole("dialog", { name: /^Sorties pour OBS/ });
    await expect(outputs.getByRole("button", { name: /^autre PC/ })).toHaveCount(2);
    await page.waitForTimeout(400);
    await expectFitsTheWindow(page, outputs);
    await expectNoSidewaysSpill(outputs.locator(".overflow-y-auto"));
    await page.screenshot({ path: info.outputPath(`outputs-${viewport.width}.png`) });
    await page.keyboard.press("Escape");

    await page.getByRole("button", { name: "Connecter un mobile" }).click();
    const connect = page.getByRole("dialog", { name: "Connecter un mobile" });
    await expect(connect.locator("[data-qr-panel] img")).toBeVisible();
    await page.waitForTimeout(400);
    await expectFitsTheWindow(page, connect);
    await expectNoSidewaysSpill(connect.locator(".overflow-y-auto"));
    await page.screenshot({ path: info.outputPath(`connect-${viewport.width}.png`) });
  });
}
