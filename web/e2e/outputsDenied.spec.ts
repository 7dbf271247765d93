// A relay that refuses the link's key closes the socket with code 4401: the page shows the
// denial page and tries no more.
import { expect, openOutput, test } from "./outputsFixtures";

const DENIED_CLOSE_CODE = 4401;

for (const path of ["/output/main", "/output/stream", "/stage"]) {
  test(`${path} shows the denial page on close code ${DENIED_CLOSE_CODE}`, async ({
    page,
    relay,
  }) => {
    let attempts = 0;
    // Plays the denying relay: every socket is refused as soon as the page says hello.
    await page.routeWebSocket(/\/ws/, (ws) => {
      attempts++;
      ws.onMessage(() => ws.close({ code: DENIED_CLOSE_CODE, reason: "denied" }));
    });
    await openOutput(page, relay, path);
    await expect(page.getByRole("heading", { name: "Lien de sortie invalide" })).toBeVisible();
    await expect(page.getByText("Copiez à nouveau l'URL depuis la régie (Sorties).")).toBeVisible();
    // The pointer is visible again on the denial page.
    await expect(page.locator("[data-denied]")).toHaveCSS("cursor", "auto");
    expect(await page.evaluate(() => document.documentElement.className)).not.toContain("hidden");
    await expect(page.locator("[data-stage], [data-stage-display]")).toHaveCount(0);
    // No further attempt after the denial (the first retry would come after 400 ms).
    await page.waitForTimeout(1_000);
    expect(attempts).toBe(1);
  });
}
