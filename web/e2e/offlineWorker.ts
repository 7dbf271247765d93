// Waiting for the offline worker before a test cuts the network.
import { expect, type Page } from "@playwright/test";
import { untilLoaded } from "./pageLoad";

/**
 * Waits until the page's origin has an activated offline worker: from then on every navigation
 * is answered by it. The page itself may not be controlled yet (its claim can come later), so the
 * worker's own state is what is waited for, and a registration that never came or failed to
 * install reads as "none" in the failure.
 */
export async function waitForOfflineWorker(page: Page): Promise<void> {
  await expect
    .poll(
      () =>
        page.evaluate(
          async () => (await navigator.serviceWorker.getRegistration())?.active?.state ?? "none",
        ),
      untilLoaded,
    )
    .toBe("activated");
}
