#!/usr/bin/env node
// How smoothly a lively theme drifts when drawn only once a blob has moved far enough, against
// drawing it at a steady 30 frames a second: frames drawn per second, and the change between two
// drawn frames in colour levels (out of 255) of the theme's canvas.
//   node bench/render/themeSteps.mjs [--theme ID] [--seconds N]
import { join } from "node:path";
import {
  bundleIife,
  launchChromium,
  numberArg,
  ROOT,
  WEB,
} from "../shared/benchTools.mjs";

const i = process.argv.indexOf("--theme");
const THEME = i > 0 ? process.argv[i + 1] : "aurora";
/** The slower blobs' whole back-and-forth: every pace of the drift comes in it. */
const SECONDS = numberArg("seconds", 76);

const code = await bundleIife({
  root: WEB,
  entry: join(ROOT, "bench/render/themeStepsEntry.ts"),
  name: "ThemeSteps",
  fileName: "themeSteps.js",
});
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.addScriptTag({ content: code });
  const r = await page.evaluate(
    ({ theme, ms }) => globalThis.ThemeSteps.themeSteps(theme, ms),
    { theme: THEME, ms: SECONDS * 1000 },
  );
  console.log(
    `"${THEME}" over ${SECONDS} s of its drift, in its 480 × 270 canvas`,
  );
  console.log(
    `${"".padEnd(24)} ${"frames/s".padStart(9)} ${"step (99.9 %)".padStart(14)} ${"largest".padStart(8)}`,
  );
  for (const [label, f] of [
    ["steady 30 frames/s", r.steady],
    ["when a blob has moved", r.cadence],
  ])
    console.log(
      `${label.padEnd(24)} ${f.fps.toFixed(1).padStart(9)} ${String(f.step).padStart(14)} ${String(f.largest).padStart(8)}`,
    );
} finally {
  await browser.close();
}
