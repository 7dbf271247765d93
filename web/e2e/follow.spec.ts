// The follow page on a phone against the real relay, with a scripted control room publishing.
import type { Page } from "@playwright/test";
import {
  amazingGrace,
  expect,
  john316,
  liveState,
  openOutput,
  song,
  test,
} from "./outputsFixtures";
import { untilLoaded } from "./pageLoad";
import { startRelay } from "./relayServer";
import { ScriptedClient } from "./scriptedClient";

// A dark phone: the light mode is then the reader's own choice.
test.use({ viewport: { width: 360, height: 640 }, colorScheme: "dark" });

const words = "[data-follow-words]";
const kjv316 = {
  lines: [
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not perish, but have everlasting life.",
  ],
  reference: "John 3:16",
  version: "KJV",
};

declare global {
  interface Window {
    __stateAt?: Array<{ at: number; ids: string }>;
    __wordFrames?: Array<{ at: number; text: string }>;
  }
}

/** Notes when each relay frame reaches the page, before the page's own handler runs. */
async function recordArrivals(page: Page) {
  await page.addInitScript(() => {
    const arrivals: Array<{ at: number; ids: string }> = [];
    window.__stateAt = arrivals;
    const Native = window.WebSocket;
    window.WebSocket = class extends Native {
      constructor(url: string | URL, protocols?: string | string[]) {
        super(url, protocols);
        this.addEventListener("message", (e) =>
          arrivals.push({ at: performance.now(), ids: String(e.data) }),
        );
      }
    };
  });
}

async function recordWordFrames(page: Page) {
  await page.evaluate(() => {
    const frames: Array<{ at: number; text: string }> = [];
    window.__wordFrames = frames;
    const tick = () => {
      frames.push({
        at: performance.now(),
        text: document.querySelector("[data-follow-words]")?.textContent ?? "",
      });
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

test("follows the projector: each slide is on the phone the first frame after the relay sends it", async ({
  page,
  browser,
  relay,
  control,
}) => {
  control.publish(liveState({ program: amazingGrace }));
  const projector = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  await openOutput(projector, relay, "/output/main");
  await recordArrivals(page);
  await openOutput(page, relay, "/follow");
  await expect(page).toHaveTitle("TaveluneLive — paroles");
  await expect(page.locator(words)).toHaveText(amazingGrace.text.lines.join(""));
  await expect(page.locator(".follow-status")).toBeHidden();

  await recordWordFrames(page);
  const frames = () => page.evaluate(() => window.__wordFrames!);
  await expect.poll(async () => (await frames()).length).toBeGreaterThan(0);
  const next = song("s2", ["Le Seigneur m'a promis le bien", "Sa parole est mon espoir"]);
  control.publish(liveState({ program: next }));
  await expect(projector.getByText("Sa parole est mon espoir")).toBeVisible();
  await expect(page.locator(words)).toHaveText(next.text.lines.join(""));

  // Every frame drawn after the state arrived shows the new words: none lags behind the relay.
  const arrived = await page.evaluate(
    () => window.__stateAt!.find((a) => a.ids.includes('"s2"'))!.at,
  );
  await expect
    .poll(async () => (await frames()).filter((f) => f.at > arrived).length)
    .toBeGreaterThan(1);
  const all = await frames();
  expect(all.filter((f) => f.at < arrived).every((f) => f.text.startsWith("Grâce"))).toBe(true);
  expect(all.filter((f) => f.at > arrived).every((f) => f.text === next.text.lines.join(""))).toBe(
    true,
  );
  await projector.close();
});

test("a passage in two versions: the reader picks one or both, and the choice is kept", async ({
  page,
  relay,
  control,
}) => {
  control.publish(liveState({ program: { ...john316, secondary: kjv316, dualLayout: "split" } }));
  await openOutput(page, relay, "/follow");
  const choice = page.getByRole("group", { name: "Langue" });
  await expect(choice.getByRole("button")).toHaveText(["LSG", "KJV", "Les deux"]);
  await expect(page.locator(words)).toContainText("Jean 3:16 · LSG");
  await expect(page.locator(words)).not.toContainText("For God so loved");

  await choice.getByRole("button", { name: "KJV" }).click();
  await expect(page.locator(words)).toHaveText(`John 3:16 · KJV${kjv316.lines[0]}`);

  await choice.getByRole("button", { name: "Les deux" }).click();
  await expect(choice.getByRole("button", { name: "Les deux" })).toHaveAttribute(
    "aria-pressed",
    "true",
  );
  await expect(page.locator(".follow-block")).toHaveCount(2);
  await expect(page.locator(".follow-ref")).toHaveText(["Jean 3:16 · LSG", "John 3:16 · KJV"]);
  await page.screenshot({ path: test.info().outputPath("follow-two-versions.png") });

  await page.reload();
  await expect(page.locator(".follow-block")).toHaveCount(2);

  // A slide in one language offers no choice.
  control.publish(liveState({ program: amazingGrace }));
  await expect(page.locator(words)).toContainText("Qui sauva le pécheur");
  await expect(choice).toBeHidden();
});

test("the text size and the light mode are kept across a reload", async ({
  page,
  relay,
  control,
}) => {
  control.publish(liveState({ program: amazingGrace }));
  await openOutput(page, relay, "/follow");
  const size = () => page.locator(words).evaluate((el) => getComputedStyle(el).fontSize);
  const before = await size();
  await page.getByRole("button", { name: "Texte plus grand" }).click();
  await page.getByRole("button", { name: "Texte plus grand" }).click();
  const larger = await size();
  expect(parseFloat(larger)).toBeGreaterThan(parseFloat(before));
  await page.getByRole("button", { name: "Mode clair" }).click();
  const colours = () =>
    page
      .locator(words)
      .evaluate((el) => [
        getComputedStyle(el).color,
        getComputedStyle(document.body).backgroundColor,
      ]);
  expect(await colours()).toEqual(["rgb(0, 0, 0)", "rgb(255, 255, 255)"]);

  await page.reload();
  await expect(page.locator(words)).toContainText("Qui sauva le pécheur");
  expect(await size()).toBe(larger);
  expect(await colours()).toEqual(["rgb(0, 0, 0)", "rgb(255, 255, 255)"]);
  await expect(page.getByRole("button", { name: "Mode sombre" })).toBeVisible();
  // The longest words still fit the phone's width at the largest size.
  for (let i = 0; i < 10; i++)
    await page.getByRole("button", { name: "Texte plus grand" }).click({ force: true });
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - innerWidth);
  expect(overflow).toBeLessThanOrEqual(0);
});

test("a live region announces each new slide, not each change of the state", async ({
  page,
  relay,
  control,
}) => {
  control.publish(liveState({ program: amazingGrace }));
  await openOutput(page, relay, "/follow");
  const region = page.locator('[aria-live="polite"]');
  await expect(region).toHaveText(amazingGrace.text.lines.join("\n"), { useInnerText: true });
  await page.evaluate(() => {
    const w = window as unknown as { __announced: string[] };
    w.__announced = [];
    const el = document.querySelector('[aria-live="polite"]')!;
    new MutationObserver(() => w.__announced.push(el.textContent ?? "")).observe(el, {
      childList: true,
      characterData: true,
      subtree: true,
    });
  });

  // A timer start changes the state but not the slide: nothing is read out again.
  control.publish(
    liveState({
      program: amazingGrace,
      stage: { message: "", timer: { running: true, startedAt: Date.now(), elapsedMs: 0 } },
    }),
  );
  control.publish(liveState({ program: { ...john316 } }));
  await expect(region).toHaveText(`Jean 3:16\n${john316.text.lines[0]}`, { useInnerText: true });
  expect(
    await page.evaluate(() => (window as unknown as { __announced: string[] }).__announced),
  ).toEqual([`Jean 3:16\n${john316.text.lines[0]}`]);
});

test("blackout empties the phone as it does the projector, and the page comes back after the relay restarts", async ({
  page,
}) => {
  let relay = await startRelay();
  let control = await ScriptedClient.connect(relay.base, "control");
  try {
    control.publish(liveState({ program: amazingGrace }));
    await openOutput(page, relay, "/follow");
    await expect(page.locator(words)).toContainText("Qui sauva le pécheur");
    control.publish(liveState({ program: amazingGrace, blackout: true }));
    await expect(page.locator(words)).toHaveText("");

    const port = relay.port;
    await control.close();
    await relay.stop();
    await expect(page.getByRole("status")).toHaveText("Connexion perdue : reconnexion…");
    relay = await startRelay({ port });
    control = await ScriptedClient.connect(relay.base, "control");
    control.publish(liveState({ program: john316 }));
    await expect(page.locator(words)).toContainText("Car Dieu a tant aimé le monde", {
      timeout: 10_000,
    });
    await expect(page.getByRole("status")).toBeHidden();
  } finally {
    await control.close();
    await relay.stop();
  }
});

test("in a cloud room the follow link reads the words with the view key, and says so without it", async ({
  page,
}) => {
  const cloud = await startRelay({ extraArgs: ["--cloud"] });
  try {
    const created = await fetch(`${cloud.base}/api/rooms`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ name: "Culte" }),
    });
    const room = (await created.json()) as { id: string; keys: { control: string; view: string } };
    const control = await ScriptedClient.connect(cloud.base, "control", room.keys.control, room.id);
    control.publish(liveState({ program: amazingGrace }));

    await page.goto(`${cloud.base}/r/${room.id}/follow#k=${room.keys.view}`);
    await expect(page.locator(words)).toContainText("Qui sauva le pécheur", untilLoaded);
    await control.close();

    // A browser of its own: no key in the link, none kept from before.
    const stranger = await page.context().browser()!.newPage();
    await stranger.goto(`${cloud.base}/r/${room.id}/follow`);
    await expect(stranger.getByRole("heading", { name: "Lien de suivi invalide" })).toBeVisible(
      untilLoaded,
    );
    await stranger.close();
  } finally {
    await cloud.stop();
  }
});
