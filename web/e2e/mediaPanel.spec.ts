// The "Fonds & médias" tab against the real relay: uploads through the file chooser, the
// show-wide background on the output page, refusals, the relay going away, removal.
import type { FileChooser, Page } from "@playwright/test";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync, crc32 } from "node:zlib";
import {
  expect,
  FIXTURES,
  keptState,
  openControlRoom,
  recordToasts,
  test,
  toasts,
} from "./controlRoomFixtures";
import { startRelay, type RelayServer } from "./relayServer";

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

/** A real black PNG of that size: small on disk, `width` × `height` pixels once decoded. */
function blankPng(width: number, height: number): Buffer {
  const chunk = (type: string, data: Buffer) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth; colour type 0 (grey)
  // Each row: filter byte 0, then one grey byte per pixel, all 0.
  const pixels = deflateSync(Buffer.alloc((width + 1) * height));
  return Buffer.concat([
    Buffer.from("\x89PNG\r\n\x1a\n", "latin1"),
    chunk("IHDR", header),
    chunk("IDAT", pixels),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

async function openMediaTab(page: Page) {
  await page.getByRole("button", { name: "Fonds & médias" }).click();
  await expect(page.getByRole("heading", { name: "Images & vidéos" })).toBeVisible();
}

async function openMediaTabRecordingToasts(page: Page, relay: RelayServer) {
  await recordToasts(page);
  await openControlRoom(page, relay);
  await openMediaTab(page);
}

/** Chooses files as an operator does: "Importer", then the file chooser. */
async function importFiles(page: Page, files: Parameters<FileChooser["setFiles"]>[0]) {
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
  await openMediaTabRecordingToasts(page, relay);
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

test("Retirer keeps a background on air, and otherwise deletes the file on the relay", async ({
  page,
  output,
  relay,
}) => {
  await openMediaTabRecordingToasts(page, relay);
  await importFiles(page, [PNG]);
  await choose(page, "vitrail.png").click();
  const image = output.locator("[data-stage] img");
  await expect(image).toBeVisible();
  const src = (await image.getAttribute("src"))!;
  const remove = async () => {
    await card(page, "vitrail.png").hover();
    await card(page, "vitrail.png").getByRole("button", { name: "Retirer" }).click();
  };

  // On air: nothing goes, and the operator is told why.
  await remove();
  await expect(page.locator("[data-toast]")).toHaveText(
    "« vitrail.png » est à l'antenne : choisissez un autre fond avant de le retirer.",
  );
  await expect(cards(page)).toHaveCount(1);
  await expect(image).toHaveAttribute("src", src);
  expect((await fetch(src)).status).toBe(200);

  // Another background on air: the file leaves the relay's disk with its card.
  await choose(page, "Océan").click();
  await expect
    .poll(async () => (await keptState(relay))?.background)
    .toMatchObject({ id: "ocean" });
  await remove();
  await expect(page.locator("[data-toast]:not([inert])")).toHaveText(
    "« vitrail.png » retiré et supprimé du serveur.",
  );
  await expect(cards(page)).toHaveCount(0);
  expect((await fetch(src)).status).toBe(404);
  expect(readdirSync(join(relay.dataDir, "media"))).toEqual([]);
  // Still gone after a reload: the record was removed from the library, not only from the screen.
  await page.reload();
  await openMediaTab(page);
  await expect(page.locator("[data-media-empty]")).toBeVisible();
});

test("files that are not what they claim are refused, each with its reason, and nothing is stored", async ({
  page,
  output,
  relay,
}) => {
  await openMediaTabRecordingToasts(page, relay);
  await importFiles(page, [
    // A text file renamed: today's phones and mail clients make these.
    {
      name: "fake.jpg",
      mimeType: "image/jpeg",
      buffer: Buffer.from("bonjour, ami"),
    },
    { name: "coupée.png", mimeType: "image/png", buffer: readFileSync(PNG).subarray(0, 4000) },
    { name: "boucle.webm", mimeType: "video/webm", buffer: readFileSync(MP4) },
    { name: "géante.png", mimeType: "image/png", buffer: blankPng(8000, 8000) },
  ]);
  await expect(page.getByRole("button", { name: "Importer", exact: true })).toBeEnabled();
  await expect
    .poll(() => toasts(page))
    .toEqual([
      "fake.jpg : format non pris en charge (PNG, JPG, WebP, GIF, MP4, WebM, MOV)",
      "coupée.png : fichier incomplet ou abîmé, copiez-le à nouveau depuis l'original",
      "boucle.webm : format non pris en charge (PNG, JPG, WebP, GIF, MP4, WebM, MOV)",
      "géante.png : image trop grande (8000 × 8000) : réduisez-la à 33 mégapixels au plus " +
        "(3840 × 2160 suffit)",
    ]);
  await expect(cards(page)).toHaveCount(0);
  expect(readdirSync(join(relay.dataDir, "media"))).toEqual([]);
  // Nothing reached the screens: the projector still shows the theme.
  expect((await keptState(relay))?.background).toEqual({ type: "preset", id: "aurora" });
  await expect(output.locator("[data-stage] img")).toHaveCount(0);
});

test("pictures and a video loop made by the browser itself pass the relay's content check", async ({
  page,
  relay,
}) => {
  await openControlRoom(page, relay);
  await openMediaTab(page);
  // Chromium's own encoders: WebP (lossy and lossless), JPEG, PNG, and a WebM from MediaRecorder.
  const made = await page.evaluate(async () => {
    const canvas = document.createElement("canvas");
    canvas.width = 640;
    canvas.height = 360;
    const context = canvas.getContext("2d")!;
    const draw = (shade: number) => {
      context.fillStyle = `rgb(${shade}, 80, 160)`;
      context.fillRect(0, 0, 640, 360);
    };
    draw(40);
    const picture = (type: string, quality?: number) =>
      new Promise<Blob>((resolve) => canvas.toBlob((b) => resolve(b!), type, quality));
    const recorder = new MediaRecorder(canvas.captureStream(20), { mimeType: "video/webm" });
    const chunks: Blob[] = [];
    recorder.ondataavailable = (e) => chunks.push(e.data);
    const stopped = new Promise((resolve) => (recorder.onstop = resolve));
    recorder.start();
    for (let i = 0; i < 10; i++) {
      draw(40 + i * 20);
      await new Promise((r) => setTimeout(r, 50));
    }
    recorder.stop();
    await stopped;
    const files: Array<[string, string, Blob]> = [
      ["boucle.webm", "video/webm", new Blob(chunks, { type: "video/webm" })],
      ["photo.jpg", "image/jpeg", await picture("image/jpeg", 0.9)],
      ["dessin.png", "image/png", await picture("image/png")],
      ["photo.webp", "image/webp", await picture("image/webp", 0.8)],
      ["dessin.webp", "image/webp", await picture("image/webp", 1)],
    ];
    const base64 = async (blob: Blob) => {
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let binary = "";
      for (const b of bytes) binary += String.fromCharCode(b);
      return btoa(binary);
    };
    return Promise.all(
      files.map(async ([name, mimeType, blob]) => ({ name, mimeType, data: await base64(blob) })),
    );
  });
  await importFiles(
    page,
    made.map(({ name, mimeType, data }) => ({
      name,
      mimeType,
      buffer: Buffer.from(data, "base64"),
    })),
  );
  await expect(cards(page)).toHaveCount(made.length);
});

test("a file over the local relay's limit names that limit, read while the browser still sends", async ({
  page,
}) => {
  const small = await startRelay({ extraArgs: ["--max-upload", "1M"] });
  try {
    await openMediaTabRecordingToasts(page, small);
    await importFiles(page, [
      { name: "longue.mp4", mimeType: "video/mp4", buffer: paddedVideo(48 * 1024 * 1024) },
      { name: "vitrail.png", mimeType: "image/png", buffer: readFileSync(PNG) },
    ]);
    // The refusal is an answer, not a lost connection: the next file still goes.
    await expect(cards(page)).toHaveCount(1);
    expect(await toasts(page)).toEqual([
      "longue.mp4 : trop lourd (serveur local : 1 Mo par fichier)",
    ]);
  } finally {
    await small.stop();
  }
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
  await importFiles(page, {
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
