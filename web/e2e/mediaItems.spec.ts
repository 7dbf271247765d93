// Pictures, videos and PDF documents as programme items, against the real relay: each slide goes
// on air on the projection output as the stored picture (or the playing video) it stands for.
import type { Locator, Page } from "@playwright/test";
import { existsSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { makeDocument } from "./fixtures/makeDocument.mjs";
import {
  expect,
  FIXTURES,
  keptState,
  programmeRow,
  selectItem,
  slideCards,
  test,
} from "./controlRoomFixtures";

const PNG = `${FIXTURES}vitrail.png`;
const MP4 = `${FIXTURES}boucle.mp4`;
/** Three pages, red, green then blue (written by fixtures/makeDocument.mjs). */
const PDF = `${FIXTURES}trois-pages.pdf`;

/** The newest media slide of the projection (an exiting one may linger during its fade). */
const mediaOnAir = (output: Page) => output.locator('[data-slide-kind="media"]').last();

/** The strongest channel of the picture's centre once decoded: "r", "g" or "b". */
function dominantColour(image: Locator): Promise<string> {
  return image.evaluate((img: HTMLImageElement) => {
    if (!img.complete || img.naturalWidth === 0) return "";
    const canvas = document.createElement("canvas");
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    const context = canvas.getContext("2d")!;
    context.drawImage(img, 0, 0);
    // Above the page's number, where only its colour is.
    const [r, g, b] = context.getImageData(canvas.width / 2, canvas.height / 8, 1, 1).data;
    const max = Math.max(r, g, b);
    return max === r ? "r" : max === g ? "g" : "b";
  });
}

async function openMediaTab(room: Page) {
  await room.getByRole("button", { name: "Fonds & médias" }).click();
  await expect(room.getByRole("heading", { name: "Images & vidéos" })).toBeVisible();
}

async function addMediaToProgramme(room: Page, name: string) {
  await openMediaTab(room);
  const card = room.locator(`[data-background-card="${name}"]`);
  await card.hover();
  await card.getByRole("button", { name: "Ajouter au programme" }).click();
}

test("a picture and a video from the media cards become programme items shown on the projector", async ({
  room,
  output,
  relay,
}) => {
  await openMediaTab(room);
  const chooser = room.waitForEvent("filechooser");
  await room.getByRole("button", { name: "Importer", exact: true }).click();
  await (await chooser).setFiles([PNG, MP4]);
  await expect(
    room.locator('section[aria-label="Images & vidéos"] [data-background-card]'),
  ).toHaveCount(2);

  await addMediaToProgramme(room, "vitrail.png");
  await expect(programmeRow(room, "vitrail")).toHaveCount(1);
  await addMediaToProgramme(room, "boucle.mp4");
  await expect(programmeRow(room, "boucle")).toHaveCount(1);

  // The picture, whole on the stage, from the relay.
  await selectItem(room, "vitrail");
  await expect(slideCards(room)).toHaveCount(1);
  await slideCards(room).first().click();
  const picture = mediaOnAir(output).locator("img");
  await expect(picture).toHaveAttribute(
    "src",
    new RegExp(`^${relay.base}/media/[0-9a-f]{32}\\.png$`),
  );
  await expect.poll(() => picture.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(480);
  expect(await picture.evaluate((img) => getComputedStyle(img).objectFit)).toBe("contain");

  // "Remplir" covers the stage, on air at once.
  await room.getByRole("button", { name: "Remplir" }).click();
  await expect
    .poll(() =>
      mediaOnAir(output)
        .locator("img")
        .evaluate((img) => getComputedStyle(img).objectFit),
    )
    .toBe("cover");

  // The video plays on the projector; the room's own pictures of it stay still.
  await selectItem(room, "boucle");
  await slideCards(room).first().click();
  const video = mediaOnAir(output).locator("video");
  await expect
    .poll(() => video.evaluate((v: HTMLVideoElement) => !v.paused && v.currentTime > 0.2), {
      timeout: 10_000,
    })
    .toBe(true);
  expect(await video.evaluate((v: HTMLVideoElement) => v.loop)).toBe(false);
  expect(
    await room.locator("[data-slide-card] video").evaluate((v: HTMLVideoElement) => v.paused),
  ).toBe(true);
  const program = (await keptState(relay))?.program as { kind: string; media: unknown };
  expect(program.kind).toBe("media");
  expect(JSON.stringify(program.media)).toMatch(
    /^\{"type":"video","url":"\/media\/[0-9a-f]{32}\.mp4","fit":"fit"\}$/,
  );
});

test("a 3-page PDF becomes one item of three slides, each the picture of its page on the projector", async ({
  room,
  output,
}) => {
  await room.locator("[data-song-import-input]").setInputFiles(PDF);
  await expect(programmeRow(room, "trois-pages")).toHaveCount(1, { timeout: 15_000 });
  await expect(room.getByRole("status").filter({ hasText: "3 pages" })).toBeVisible();
  await expect(room.locator("[data-pdf-progress]")).toHaveCount(0);

  await selectItem(room, "trois-pages");
  await expect(slideCards(room)).toHaveCount(3);
  for (const [index, colour] of ["r", "g", "b"].entries()) {
    await slideCards(room).nth(index).click();
    const picture = mediaOnAir(output).locator("img");
    await expect.poll(() => dominantColour(picture)).toBe(colour);
    // Drawn at the stage's size: a 16:9 page fills 1920 × 1080.
    expect(
      await picture.evaluate((img: HTMLImageElement) => [img.naturalWidth, img.naturalHeight]),
    ).toEqual([1920, 1080]);
  }

  // The item is kept: a reload shows the same three pages.
  await room.reload();
  await selectItem(room, "trois-pages");
  await expect(slideCards(room)).toHaveCount(3);
});

test("a cancelled PDF import adds nothing and takes its stored pages back off the relay", async ({
  room,
  relay,
}) => {
  const stored = () => {
    const folder = join(relay.dataDir, "media");
    return existsSync(folder) ? readdirSync(folder).length : 0;
  };
  const before = await room.locator("[data-programme-count]").textContent();
  await room.locator("[data-song-import-input]").setInputFiles({
    name: "long.pdf",
    mimeType: "application/pdf",
    buffer: Buffer.from(makeDocument(60)),
  });
  const progress = room.locator("[data-pdf-progress]");
  await expect(progress).toContainText(/page ([2-9]|[1-5]\d) \/ 60/);
  await progress.getByRole("button", { name: "Annuler" }).click();
  await expect(progress).toHaveCount(0);
  await expect(room.locator("[data-programme-count]")).toHaveText(before!);
  await expect(programmeRow(room, "long")).toHaveCount(0);
  // A page in flight when the import stopped may stay; the others are deleted.
  await expect.poll(stored).toBeLessThanOrEqual(1);
});

test("a PowerPoint file is not imported: the import area says to save it as PDF first", async ({
  room,
}) => {
  await room.locator("[data-song-import-input]").setInputFiles({
    name: "Annonces.pptx",
    mimeType: "application/vnd.openxmlformats-officedocument.presentationml.presentation",
    buffer: Buffer.from("PK\x03\x04"),
  });
  const notice = room
    .locator("[data-song-drop]")
    .getByRole("status")
    .filter({ hasText: "Enregistrez la présentation en PDF, puis importez le PDF." });
  await expect(notice).toContainText("Annonces.pptx");
  await expect(room.getByRole("dialog")).toHaveCount(0);
  await notice.getByRole("button", { name: "Fermer" }).click();
  await expect(notice).toHaveCount(0);
});
