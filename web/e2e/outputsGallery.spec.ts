// Screenshots of every output kind and of the stage display at 1920 × 1080, for a person to look
// at: OUTPUT_GALLERY_DIR=<folder> npx playwright test outputsGallery. Skipped otherwise.
import { join } from "node:path";
import type { LiveState } from "../sync/liveState";
import { sampleItem } from "../remote/testing/sampleItem";
import {
  amazingGrace,
  countdown,
  john316,
  liveState,
  openOutput,
  song,
  test,
  welcomeNotice,
} from "./outputsFixtures";

const GALLERY_DIR = process.env.OUTPUT_GALLERY_DIR;
test.skip(!GALLERY_DIR, "set OUTPUT_GALLERY_DIR to write the gallery");
test.use({ viewport: { width: 1920, height: 1080 } });

const kjv316 = {
  lines: [
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not perish, but have everlasting life.",
  ],
  reference: "John 3:16",
  version: "KJV",
};

const shots: Array<{ name: string; path: string; state: () => Partial<LiveState> }> = [
  { name: "main-song", path: "/output/main", state: () => ({ program: amazingGrace }) },
  {
    name: "main-scripture",
    path: "/output/main",
    state: () => ({ program: john316, background: { type: "preset", id: "ocean" } }),
  },
  {
    name: "main-scripture-split",
    path: "/output/main",
    state: () => ({
      program: { ...john316, secondary: kjv316, dualLayout: "split" },
      background: { type: "preset", id: "nebula" },
    }),
  },
  {
    name: "main-scripture-stacked",
    path: "/output/main",
    state: () => ({
      program: { ...john316, secondary: kjv316, dualLayout: "stacked" },
      background: { type: "preset", id: "midnight" },
    }),
  },
  {
    name: "main-announcement",
    path: "/output/main",
    state: () => ({ program: welcomeNotice, background: { type: "preset", id: "dawn" } }),
  },
  {
    name: "main-countdown",
    path: "/output/main",
    state: () => ({
      program: countdown(300),
      programAt: Date.now() - 100_000,
      background: { type: "preset", id: "ember" },
    }),
  },
  {
    name: "main-logo",
    path: "/output/main",
    state: () => ({ logo: true, background: { type: "preset", id: "forest" } }),
  },
  { name: "stream-lower-third", path: "/output/stream", state: () => ({ program: amazingGrace }) },
  {
    name: "stream-full",
    path: "/output/stream",
    state: () => ({ program: amazingGrace, dualLook: false }),
  },
  {
    name: "lower-third-scripture",
    path: "/output/lower-third",
    state: () => ({ program: { ...john316, secondary: kjv316 } }),
  },
  { name: "chroma", path: "/output/chroma", state: () => ({ program: welcomeNotice }) },
  {
    name: "stage",
    path: "/stage",
    state: () => ({
      program: amazingGrace,
      next: song("s2", ["Le Seigneur m'a promis le bien", "Sa parole est mon espoir"], {
        label: "Couplet 2",
      }),
      item: sampleItem,
      index: 0,
      blackout: true,
      stage: {
        message: "Encore 5 minutes",
        timer: { running: true, startedAt: Date.now() - 754_000, elapsedMs: 0 },
      },
    }),
  },
];

for (const shot of shots) {
  test(shot.name, async ({ page, relay, control }) => {
    control.publish(liveState(shot.state()));
    await openOutput(page, relay, shot.path);
    await page.evaluate(() => document.fonts.ready);
    // Let the entering motions settle.
    await page.waitForTimeout(1_200);
    const transparent = shot.path.includes("stream") || shot.path.includes("lower-third");
    await page.screenshot({
      path: join(GALLERY_DIR!, `${shot.name}.png`),
      omitBackground: transparent,
    });
  });
}
