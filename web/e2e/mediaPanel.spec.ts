// The "Fonds & médias" tab against the real relay: uploads through the file chooser, the
// show-wide background on the output page, refusals, the relay going away, removal.
import type { Page } from "@playwright/test";
import { readFileSync } from "node:fs";
import {
  expect,
  FIXTURES,
  keptState,
  openControlRoom,
  recordToasts,
  test,
  toasts,
} from "./controlRoomFixtures";

const PNG = `${FIXTURES}vitrail.png`;
const MP4 = `${FIXTURES}boucle.mp4`;
const TEXT = `${FIXTURES}notes.txt`;

/** The fixture video with a "free" box after it, `bytes` long: a real MP4 the relay accepts. */
function paddedVideo(bytes: number): Buffer {
  const video = readFileSync(MP4);
  const free = Buffer.alloc(bytes - video.length);
  free.writeUInt32BE(free.length, 0);
  free.write("free", 4, "latin1");
  return Buffer.concat([video, free]);
}

async function openMediaTab(page: Page) {
  await page.getByRole("button", { name: "Fonds & médias" }).click();
  await expect(page.getByRole("heading", { name: "Images & vidéos" })).toBeVisible();
}

/** Chooses files as an operator does: "Importer", then the file chooser. */
async function importFiles(page: Page, files: string[]) {
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Importer", exact: true }).click();
  await (await chooser).setFiles(files);
}

const card = (page: Page, name: string) => page.locator(`[data-background-card="${name}"]`);
/** The button that chooses a card's background. */
const choose = (page: Page, name: string) => card(page, name).locator("button[aria-pressed]");
const cards = (page: Page) =>
  page.locator('section[aria-label="Images & vidéos"] [data-background-card]');

test("a PNG and an MP4 uploaded through the chooser become the show-wide background on the output", async ({
  page,
  output,
  relay,
}) => {
  await openControlRoom(page, relay);
  await openMediaTab(page);
  await importFiles(page, [PNG, MP4]);
  // Newest first, the video with its film badge.
  await expect(cards(page)).toHaveCount(2);
  await expect(cards(page).nth(0)).toHaveAttribute("data-background-card", "boucle.mp4");
  await expect(card(page, "boucle.mp4").locator("[data-film-badge]")).toBeVisible();
  await expect(card(page, "vitrail.png").locator("[data-film-badge]")).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Importer", exact: true })).toBeEnabled();

  // The picture: on the output, loaded from the relay.
  await choose(page, "vitrail.png").click();
  await expect(card(page, "vitrail.png")).toHaveAttribute("data-active", "true");
  const image = output.locator("[data-stage] img");
  await expect(image).toHaveAttribute(
    "src",
    new RegExp(`^${relay.base}/media/[0-9a-f]{32}\\.png$`),
  );
  await expect.poll(() => image.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(480);

  // The video: playing on the output, still in the thumbnail.
  await choose(page, "boucle.mp4").click();
  const state = await keptState(relay);
  expect(JSON.stringify(state?.background)).toMatch(
    /^\{"type":"video","url":"\/media\/[0-9a-f]{32}\.mp4","dim":0\.35\}$/,
  );
  const playing = output.locator("[data-stage] video");
  await expect
    .poll(() => playing.evaluate((v: HTMLVideoElement) => !v.paused && v.currentTime > 0.2), {
      timeout: 10_000,
    })
    .toBe(true);
  expect(await playing.evaluate((v: HTMLVideoElement) => v.loop && v.muted)).toBe(true);
  const thumbnail = card(page, "boucle.mp4").locator("video");
  await expect
    .poll(() => thumbnail.evaluate((v: HTMLVideoElement) => v.readyState))
    .toBeGreaterThan(0);
  await page.waitForTimeout(500);
  expect(
    await thumbnail.evaluate((v: HTMLVideoElement) => ({
      paused: v.paused,
      at: v.currentTime,
      autoplay: v.autoplay,
    })),
  ).toEqual({ paused: true, at: 0, autoplay: false });
});

test("of three files the second refused with 415: one toast names it, the other two are added", async ({
  page,
  relay,
}) => {
  await recordToasts(page);
  await openControlRoom(page, relay);
  await openMediaTab(page);
  await importFiles(page, [PNG, TEXT, MP4]);
  await expect(cards(page)).toHaveCount(2);
  await expect(cards(page).nth(0)).toHaveAttribute("data-background-card", "boucle.mp4");
  await expect(cards(page).nth(1)).toHaveAttribute("data-background-card", "vitrail.png");
  await expect(page.locator("[data-toast]")).toHaveText(
    "notes.txt : format non pris en charge (PNG, JPG, WebP, GIF, MP4, WebM, MOV)",
  );
  expect(await toasts(page)).toHaveLength(1);
  // Uploading does not change the background.
  expect((await keptState(relay))?.background).toEqual({ type: "preset", id: "aurora" });
});

test("with the relay stopped the import is disabled and says why", async ({ page, relay }) => {
  await openControlRoom(page, relay);
  await openMediaTab(page);
  await expect(page.getByText("Déposez vos fonds (images, boucles vidéo MP4/WebM)")).toBeVisible();
  await relay.stop();
  await expect(page.getByRole("button", { name: "Importer", exact: true })).toBeDisabled();
  const empty = page.locator("[data-media-empty]");
  await expect(empty).toHaveText("Démarrez le serveur local pour importer des médias");
  await expect(empty).toBeDisabled();
});

test("removing the record of the background in use keeps it on air and the file on the relay", async ({
  page,
  output,
  relay,
}) => {
  await openControlRoom(page, relay);
  await openMediaTab(page);
  await importFiles(page, [PNG]);
  await choose(page, "vitrail.png").click();
  const image = output.locator("[data-stage] img");
  await expect(image).toBeVisible();
  const src = await image.getAttribute("src");

  await card(page, "vitrail.png").hover();
  await card(page, "vitrail.png").getByRole("button", { name: "Retirer" }).click();
  await expect(cards(page)).toHaveCount(0);
  await expect(page.locator("[data-media-empty]")).toBeVisible();

  await page.waitForTimeout(500);
  await expect(image).toHaveAttribute("src", src!);
  expect((await keptState(relay))?.background).toMatchObject({ type: "image" });
  expect((await fetch(src!)).status).toBe(200);
  // Still gone after a reload: the record was removed from the library, not only from the screen.
  await page.reload();
  await openMediaTab(page);
  await expect(page.locator("[data-media-empty]")).toBeVisible();
});

test("a large upload shows its progress while the room stays usable, also across tabs", async ({
  page,
  relay,
}) => {
  await openControlRoom(page, relay);
  await openMediaTab(page);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false,
    latency: 0,
    downloadThroughput: -1,
    uploadThroughput: 512 * 1024,
  });
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Importer", exact: true }).click();
  await (
    await chooser
  ).setFiles({
    name: "boucle-longue.mp4",
    mimeType: "video/mp4",
    buffer: paddedVideo(3 * 1024 * 1024),
  });

  const bar = page.getByRole("progressbar", { name: "boucle-longue.mp4" });
  await expect.poll(async () => Number(await bar.getAttribute("aria-valuenow"))).toBeGreaterThan(0);
  expect(Number(await bar.getAttribute("aria-valuenow"))).toBeLessThan(100);
  await expect(page.getByRole("button", { name: "Importer", exact: true })).toBeDisabled();

  // The operator goes on working while it sends.
  await choose(page, "Océan").click();
  await expect
    .poll(async () => (await keptState(relay))?.background)
    .toEqual({
      type: "preset",
      id: "ocean",
    });
  await page.getByRole("button", { name: "Diapositives" }).click();
  await openMediaTab(page);
  await expect(bar).toBeVisible();

  await expect(card(page, "boucle-longue.mp4")).toBeVisible({ timeout: 20_000 });
  await expect(bar).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Importer", exact: true })).toBeEnabled();
});

test("files dropped on the panel are uploaded", async ({ page, relay }) => {
  await openControlRoom(page, relay);
  await openMediaTab(page);
  const png = (await import("node:fs")).readFileSync(PNG).toString("base64");
  const drop = await page.evaluateHandle((bytes) => {
    const transfer = new DataTransfer();
    const data = Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0));
    transfer.items.add(new File([data], "déposé.png", { type: "image/png" }));
    return transfer;
  }, png);
  const panel = page.locator("[data-media-panel]");
  await panel.dispatchEvent("dragover", { dataTransfer: drop });
  await expect(page.getByText("Déposez pour importer")).toBeVisible();
  await panel.dispatchEvent("drop", { dataTransfer: drop });
  await expect(card(page, "déposé.png")).toBeVisible();
  await expect(page.getByText("Déposez pour importer")).toHaveCount(0);
});
