// Set-up of the control-room browser tests: a relay per test, the room in one page, and the
// projection output in a page of another browser context, so that everything the output shows
// came through the relay (two contexts share no broadcast channel).
import { expect, test as base, type Locator, type Page } from "@playwright/test";
import { untilLoaded } from "./pageLoad";
import { startRelay, type RelayServer } from "./relayServer";

type Fixtures = {
  relay: RelayServer;
  /** The control room, loaded and ready. */
  room: Page;
  /** `/output/main` in its own context, joined to the same relay. */
  output: Page;
};

export const ROOM_VIEWPORT = { width: 1366, height: 768 };

export const test = base.extend<Fixtures>({
  // eslint-disable-next-line no-empty-pattern
  relay: async ({}, provide) => {
    const relay = await startRelay();
    await provide(relay);
    await relay.stop();
  },
  room: async ({ page, relay }, provide) => {
    await page.setViewportSize(ROOM_VIEWPORT);
    await openControlRoom(page, relay);
    await expect(page.getByRole("region", { name: "Programme", exact: true })).toBeVisible();
    await provide(page);
  },
  output: async ({ browser, relay }, provide) => {
    const context = await browser.newContext({ serviceWorkers: "block" });
    const page = await context.newPage();
    await page.goto(relay.base + "/output/main");
    await expect(page).toHaveTitle("TaveluneLive — main", untilLoaded);
    await provide(page);
    await context.close();
  },
});
test.use({ serviceWorkers: "block", viewport: ROOM_VIEWPORT });

export { expect };

/** The text of the newest content layer of the projection (an exiting layer may linger). */
export function onAir(output: Page): Promise<string> {
  return output.evaluate(() => {
    const layers = [
      ...document.querySelectorAll(
        '[data-composition="main"] > [data-layer]:not([data-layer^="{"])',
      ),
    ];
    return (layers.at(-1)?.textContent ?? "").replace(/\s+/g, " ").trim();
  });
}

/** Waits until the projection shows `text` in its newest layer. */
export function expectOnAir(output: Page, text: string | RegExp) {
  return expect
    .poll(() => onAir(output), { timeout: 5_000 })
    .toEqual(
      typeof text === "string" ? expect.stringContaining(text) : expect.stringMatching(text),
    );
}

export function programmeRows(room: Page): Locator {
  return room.locator("[data-programme-row]");
}

export function programmeRow(room: Page, title: string): Locator {
  return programmeRows(room).filter({ hasText: title });
}

export function slideCards(room: Page): Locator {
  return room.locator("[data-slide-card]");
}

/** Selects a programme item and waits for its editor. */
export async function selectItem(room: Page, title: string) {
  await programmeRow(room, title).first().getByRole("button", { name: title }).click();
  await expect(room.locator("[data-item-editor]").getByLabel("Titre")).toHaveValue(title);
}

/** Presses a key with the focus on the page itself, as an operator does between clicks. */
export async function pressOnRoom(room: Page, key: string) {
  await room.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
  await room.keyboard.press(key);
}

/** Media files for uploads. */
export const FIXTURES = new URL("./fixtures/", import.meta.url).pathname;

/** Opens the control room from the relay and waits until it is joined to it. */
export async function openControlRoom(page: Page, relay: RelayServer): Promise<void> {
  await page.goto(relay.base + "/");
  await expect(page.locator('[data-link="online"]')).toBeVisible(untilLoaded);
}

/** The relay's kept live state. */
export async function keptState(relay: RelayServer): Promise<Record<string, unknown> | null> {
  return (await (await fetch(`${relay.base}/api/state`)).json()) as Record<string, unknown> | null;
}

/** Collects the text of every toast the page shows, in order; call before the page loads. */
export async function recordToasts(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const seen: string[] = [];
    (window as unknown as { toasts: string[] }).toasts = seen;
    new MutationObserver(() => {
      for (const el of document.querySelectorAll<HTMLElement>("[data-toast]")) {
        if (el.dataset.recorded) continue;
        el.dataset.recorded = "1";
        seen.push(el.textContent ?? "");
      }
    }).observe(document, { childList: true, subtree: true });
  });
}

export function toasts(page: Page): Promise<string[]> {
  return page.evaluate(() => (window as unknown as { toasts: string[] }).toasts);
}

/**
 * Writes `count` songs titled "Cantique <n>" (each of `slides` slides of a few lines of lyrics)
 * straight into the room's database, then reloads the room so it reads them.
 */
export async function seedSongs(room: Page, count: number, slides = 3) {
  await room.evaluate(
    ([count, slides]) =>
      new Promise<void>((resolve, reject) => {
        const open = indexedDB.open("tavelunelive");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const tx = db.transaction("items", "readwrite");
          for (let i = 0; i < count; i++) {
            tx.objectStore("items").put({
              id: `seeded-${i}`,
              kind: "song",
              title: `Cantique ${i}`,
              slides: Array.from({ length: slides }, (_, k) => ({
                id: `seeded-${i}-${k}`,
                kind: "song",
                section: "verse",
                label: `Couplet ${k + 1}`,
                text: { lines: ["Grâce infinie, ô quel beau son", `Qui sauva le pécheur ${i}`] },
              })),
              createdAt: 0,
              updatedAt: 0,
            });
          }
          tx.oncomplete = () => {
            db.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    [count, slides],
  );
  await room.reload();
  await expect(room.locator("[data-programme-count]")).toBeVisible(untilLoaded);
}
