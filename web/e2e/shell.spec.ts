import { expect, test } from "@playwright/test";
import { untilLoaded } from "./pageLoad";
import { waitForOfflineWorker } from "./offlineWorker";
import { startRelay, type RelayServer } from "./relayServer";

let relay: RelayServer;
test.beforeAll(async () => {
  relay = await startRelay();
});
test.afterAll(async () => {
  await relay.stop();
});

test.describe("routes", () => {
  for (const [path, title] of [
    ["/", "TaveluneLive — Régie"],
    ["/remote", "TaveluneLive — Télécommande"],
    ["/stage", "TaveluneLive — stage"],
    ["/output/main", "TaveluneLive — main"],
    ["/output/stream/", "TaveluneLive — stream"],
    ["/output/lower-third", "TaveluneLive — lower-third"],
    ["/output/chroma", "TaveluneLive — chroma"],
    ["/output/stage", "TaveluneLive — stage"],
    ["/output/unknown", "TaveluneLive — Régie"],
  ] as const) {
    test(`${path} shows its page`, async ({ page }) => {
      await page.goto(relay.base + path);
      await expect(page).toHaveTitle(title, untilLoaded);
    });
  }

  test("an output page never downloads control-room code", async ({ page }) => {
    const scripts: string[] = [];
    page.on("request", (r) => {
      if (r.resourceType() === "script") scripts.push(new URL(r.url()).pathname);
    });
    await page.goto(relay.base + "/output/main");
    await expect(page).toHaveTitle("TaveluneLive — main", untilLoaded);
    expect(scripts.some((s) => s.includes("OutputPage"))).toBe(true);
    expect(scripts.filter((s) => s.includes("ControlRoomPage"))).toEqual([]);
  });
});

test("transparent outputs are transparent before their code arrives", async ({ page }) => {
  await page.route(/OutputPage-.*\.js$/, (route) => route.abort());
  for (const [path, background] of [
    ["/output/stream", "rgba(0, 0, 0, 0)"],
    ["/output/lower-third/", "rgba(0, 0, 0, 0)"],
    ["/output/main", "rgb(11, 13, 18)"],
  ] as const) {
    await page.goto(relay.base + path);
    await page.waitForLoadState("load");
    expect(await page.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe(
      background,
    );
  }
});

test.describe("offline", () => {
  for (const [path, title] of [
    ["/output/main", "TaveluneLive — main"],
    ["/remote", "TaveluneLive — Télécommande"],
  ] as const) {
    test(`${path} reloads with the network cut once the worker is installed`, async ({
      page,
      context,
    }) => {
      await page.goto(relay.base + path);
      await waitForOfflineWorker(page);
      await context.setOffline(true);
      await page.reload();
      await expect(page).toHaveTitle(title);
      // A route never visited online comes from the precache too.
      await page.goto(relay.base + "/output/chroma");
      await expect(page).toHaveTitle("TaveluneLive — chroma");

      // The API and media are never answered from the cache.
      await expect(page.goto(relay.base + "/api/state")).rejects.toThrow();
      await expect(page.goto(relay.base + "/media/none.png")).rejects.toThrow();
      await context.setOffline(false);
    });
  }
});
