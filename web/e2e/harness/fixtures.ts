// Playwright fixtures for the sync browser tests: the harness bundle, built and served once per
// worker, and a way to open a harness page joined to a given relay.
import { rmSync } from "node:fs";
import { test as base, type BrowserContext, type Page } from "@playwright/test";
import { buildHarness, HARNESS_PATH, serveHarness, type HarnessServer } from "./buildHarness";
import type { HarnessView } from "./harnessPage";

export type HarnessRole = "control" | "output" | "remote";

export type OpenOptions = {
  /** Another context than the test's own: pages of different contexts share no channel. */
  context?: BrowserContext;
};

/** Opens a harness page of `role` whose sync client uses the relay at `server`. */
export type OpenHarness = (
  server: string,
  role: HarnessRole,
  options?: OpenOptions,
) => Promise<Page>;

type Fixtures = {
  openHarness: OpenHarness;
  /** A second browser context, as another machine would be: it shares no channel with the first. */
  otherContext: BrowserContext;
};

export const test = base.extend<Fixtures, { harness: HarnessServer }>({
  harness: [
    // eslint-disable-next-line no-empty-pattern
    async ({}, provide) => {
      const outDir = await buildHarness();
      const served = await serveHarness(outDir);
      await provide(served);
      await served.close();
      rmSync(outDir, { recursive: true, force: true });
    },
    { scope: "worker" },
  ],
  otherContext: async ({ browser }, provide) => {
    const other = await browser.newContext();
    await provide(other);
    await other.close();
  },
  openHarness: async ({ context, harness }, provide) => {
    await provide(async (server, role, options = {}) => {
      const page = await (options.context ?? context).newPage();
      // The `server` parameter is how any page is pointed at a relay other than its origin.
      const query = new URLSearchParams({ role, server });
      await page.goto(`${harness.origin}${HARNESS_PATH}index.html?${query}`);
      await page.waitForFunction(() => window.sync !== undefined);
      return page;
    });
  },
});

export { expect } from "@playwright/test";

/** What the harness page shows right now. */
export function view(page: Page): Promise<Omit<HarnessView, "publish" | "send">> {
  return page.evaluate(() => {
    const { publish: _p, send: _s, ...rest } = window.sync;
    return JSON.parse(JSON.stringify(rest));
  });
}
