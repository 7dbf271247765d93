// Two languages and one choice per output: the projector shows both, the stream the second only,
// for a bilingual song and a passage in two versions.
import type { Slide } from "../sync/liveState";
import { expect, john316, liveState, openOutput, song, test } from "./outputsFixtures";

test.use({ viewport: { width: 1920, height: 1080 } });

const bilingual = song("b1", ["Ton amour, ô Dieu, remplit mon cœur"], {
  secondary: { lines: ["Your love, O God, fills my heart"] },
});

const twoVersions: Slide = {
  ...john316,
  secondary: {
    lines: ["For God so loved the world, that he gave his only begotten Son"],
    reference: "John 3:16",
    version: "KJV",
  },
  dualLayout: "split",
};

test("the projector shows both languages while the stream shows the second", async ({
  page,
  context,
  relay,
  control,
}, info) => {
  control.publish(
    liveState({ program: bilingual, dualLook: false, languages: { stream: "secondary" } }),
  );
  await openOutput(page, relay, "/output/main");
  const stream = await context.newPage();
  await openOutput(stream, relay, "/output/stream");

  const main = page.locator("[data-slide-kind='song']").last();
  await expect(main).toContainText("Ton amour, ô Dieu, remplit mon cœur");
  await expect(main.locator("[data-second-language]")).toHaveText(
    "Your love, O God, fills my heart",
  );
  const streamed = stream.locator("[data-slide-kind='song']").last();
  await expect(streamed).toHaveText("Your love, O God, fills my heart");
  await page.screenshot({ path: info.outputPath("main-both-languages.png") });

  // The same choice applies to a passage's second version: the projector now on the first only.
  control.publish(
    liveState({
      program: twoVersions,
      dualLook: false,
      languages: { stream: "secondary", main: "primary" },
    }),
  );
  const layout = (p: typeof page) => p.locator("[data-scripture-layout]").last();
  await expect(layout(page)).toHaveAttribute("data-scripture-layout", "single");
  await expect(layout(page)).toContainText("Car Dieu a tant aimé");
  await expect(layout(page)).not.toContainText("For God so loved");
  await expect(layout(stream)).toContainText("For God so loved");
  await expect(layout(stream)).not.toContainText("Car Dieu a tant aimé");
});

test("the stage display follows its own choice: both languages, then the second", async ({
  page,
  relay,
  control,
}, info) => {
  const next = song("b2", ["Gloire à toi"], { secondary: { lines: ["Glory to you"] } });
  control.publish(
    liveState({ program: bilingual, next, languages: { main: "primary", stream: "primary" } }),
  );
  await openOutput(page, relay, "/stage");
  const current = page.locator("[data-stage-current]");
  const second = current.locator("[data-second-language]");
  await expect(current.locator("[data-stage-line]").first()).toHaveText(
    "Ton amour, ô Dieu, remplit mon cœur",
  );
  await expect(second).toHaveText("Your love, O God, fills my heart");
  // The second language sits under the first, smaller and in italics.
  const [first, under] = await current.locator("[data-stage-line]").evaluateAll((els) =>
    els.map((el) => ({
      top: el.getBoundingClientRect().top,
      size: parseFloat(getComputedStyle(el).fontSize),
      style: getComputedStyle(el).fontStyle,
    })),
  );
  expect(under.top).toBeGreaterThan(first.top);
  expect(under.size).toBeLessThan(first.size);
  expect(under.style).toBe("italic");
  await page.screenshot({ path: info.outputPath("stage-both-languages.png") });

  control.publish(liveState({ program: bilingual, next, languages: { stage: "secondary" } }));
  await expect(current).toHaveText("Your love, O God, fills my heart");
  await expect(second).toHaveCount(0);
  await expect(page.locator("[data-stage-next]")).toContainText("Glory to you");
  await expect(page.locator("[data-stage-next]")).not.toContainText("Gloire à toi");
});
