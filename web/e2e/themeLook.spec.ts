// The look of the seven animated themes on the main output, frozen at fixed moments of their
// drift and compared, block by block, with the colours recorded in themeLook.json. A cheaper way
// of drawing them must keep these colours; regenerate the file (THEME_LOOK_WRITE=1) only for a
// deliberate change of look, and look at the screenshots it leaves in the test's output.
import { readFileSync, writeFileSync } from "node:fs";
import type { Page } from "@playwright/test";
import { themes } from "../render/themes";
import { expect, liveState, openOutput, test } from "./outputsFixtures";

const LOOK_FILE = new URL("./fixtures/themeLook.json", import.meta.url);
const WRITE = Boolean(process.env.THEME_LOOK_WRITE);
/** Moments of the drift, in ms after the theme appears: early, and on the way back. */
const MOMENTS_MS = [7_000, 31_000];
/** The stage is cut into this many blocks across and down; each is compared by its mean colour. */
const BLOCKS = { across: 16, down: 9 };
/** Largest difference of a block's mean, per channel out of 255, and of the mean over blocks. */
const BLOCK_TOLERANCE = 10;
const MEAN_TOLERANCE = 3;
/**
 * Grain: the mean step between horizontal neighbours (green, out of 255), as a share of the
 * recorded one. Without grain the scene is smooth and the figure falls below a fifth of it.
 */
const GRAIN_SHARE = { min: 0.4, max: 2 };

type Look = { blocks: number[]; grain: number };
type Looks = Record<string, Look>;

/** Block means (r, g, b for each block, rows first) and the grain figure of a screenshot. */
async function lookOf(page: Page): Promise<Look> {
  const png = await page.screenshot();
  const decoder = await page.context().newPage();
  try {
    return await decoder.evaluate(
      async ({ b64, across, down }) => {
        const img = new Image();
        img.src = `data:image/png;base64,${b64}`;
        await img.decode();
        const { width, height } = img;
        const g = new OffscreenCanvas(width, height).getContext("2d")!;
        g.drawImage(img, 0, 0);
        const data = g.getImageData(0, 0, width, height).data;
        const sums = new Array<number>(across * down * 3).fill(0);
        const counts = new Array<number>(across * down).fill(0);
        let steps = 0;
        for (let y = 0; y < height; y++) {
          for (let x = 0; x < width; x++) {
            const i = (y * width + x) * 4;
            const b = Math.floor((y * down) / height) * across + Math.floor((x * across) / width);
            for (let c = 0; c < 3; c++) sums[b * 3 + c] += data[i + c];
            counts[b]++;
            if (x > 0) steps += Math.abs(data[i + 1] - data[i - 3]);
          }
        }
        return {
          blocks: sums.map((s, k) => Math.round((s / counts[Math.floor(k / 3)]) * 10) / 10),
          grain: Math.round((steps / ((width - 1) * height)) * 1000) / 1000,
        };
      },
      { b64: png.toString("base64"), ...BLOCKS },
    );
  } finally {
    await decoder.close();
  }
}

/** A whole number of every blob's back-and-forth (48 s and 76 s): the drift's moment zero. */
const DRIFT_CYCLE_MS = 912_000;

/** Stops the page's clock, and so the theme's drift, `ms` into a cycle of the drift. */
async function freezeAt(page: Page, cycleStart: number, ms: number) {
  await page.clock.pauseAt(cycleStart + ms);
  // Lets the theme paint the moment it is stopped at.
  await page.clock.runFor(100);
}

test.use({ viewport: { width: 1920, height: 1080 } });

const recorded: Looks = WRITE ? {} : (JSON.parse(readFileSync(LOOK_FILE, "utf8")) as Looks);

for (const theme of themes) {
  test(`the ${theme.id} theme keeps its look`, async ({ page, relay, control }, info) => {
    const cycleStart = Math.floor(Date.now() / DRIFT_CYCLE_MS) * DRIFT_CYCLE_MS;
    await page.clock.install({ time: cycleStart });
    control.publish(liveState({ background: { type: "preset", id: theme.id } }));
    await openOutput(page, relay, "/output/main");
    await expect(page.locator(`[data-theme="${theme.id}"]`)).toHaveCount(1);
    // The background's entering fade has settled.
    await expect
      .poll(() =>
        page.evaluate(() =>
          [...document.querySelectorAll("[data-layer]")].every(
            (el) => getComputedStyle(el).opacity === "1",
          ),
        ),
      )
      .toBe(true);
    for (const ms of MOMENTS_MS) {
      await freezeAt(page, cycleStart, ms);
      await page.screenshot({ path: info.outputPath(`${theme.id}-${ms}.png`) });
      const look = await lookOf(page);
      const key = `${theme.id}@${ms}`;
      if (WRITE) {
        recorded[key] = look;
        continue;
      }
      const expected = recorded[key];
      const diffs = look.blocks.map((v, i) => Math.abs(v - expected.blocks[i]));
      expect(Math.max(...diffs), `${key}: largest block difference`).toBeLessThanOrEqual(
        BLOCK_TOLERANCE,
      );
      const mean = diffs.reduce((a, b) => a + b, 0) / diffs.length;
      expect(mean, `${key}: mean block difference`).toBeLessThanOrEqual(MEAN_TOLERANCE);
      const grain = look.grain / expected.grain;
      expect(grain, `${key}: grain`).toBeGreaterThanOrEqual(GRAIN_SHARE.min);
      expect(grain, `${key}: grain`).toBeLessThanOrEqual(GRAIN_SHARE.max);
    }
  });
}

if (WRITE) {
  test.afterAll(() => {
    const merged = { ...(JSON.parse(readFileSync(LOOK_FILE, "utf8") || "{}") as Looks) };
    Object.assign(merged, recorded);
    writeFileSync(LOOK_FILE, `${JSON.stringify(merged, null, 2)}\n`);
  });
}
