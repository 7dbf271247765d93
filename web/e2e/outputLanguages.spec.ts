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

test("the band's chord view and the next box follow the stage's language choice", async ({
  page,
  relay,
  control,
}, info) => {
  const chorded = song("b3", ["Amazing grace how sweet the sound", "That saved a wretch like me"], {
    text: {
      lines: ["Amazing grace how sweet the sound", "That saved a wretch like me"],
      chords: [
        { line: 0, at: 0, chord: "G" },
        { line: 0, at: 14, chord: "C" },
        { line: 1, at: 0, chord: "D" },
      ],
    },
    secondary: { lines: ["Grâce infinie, ô quel beau son", "Qui sauva le pécheur"] },
  });
  const next = song("b4", ["Gloire à toi"], { secondary: { lines: ["Glory to you"] } });
  const publish = (stage?: "primary" | "secondary") =>
    control.publish(
      liveState({ program: chorded, next, languages: stage ? { stage } : { main: "primary" } }),
    );
  const current = page.locator("[data-stage-current]");
  const nextBox = page.locator("[data-stage-next]");
  /** Each chord and the lyric under it, with how far their left edges differ. */
  const placed = () =>
    page.locator("[data-chord]").evaluateAll((chords) =>
      chords.map((chord) => {
        const lyric = chord.nextElementSibling as HTMLElement;
        const dx = chord.getBoundingClientRect().left - lyric.getBoundingClientRect().left;
        return `${chord.textContent} ${lyric.textContent?.trim()} ${Math.round(dx)}`;
      }),
    );

  publish();
  await openOutput(page, relay, "/stage?chords=1");
  await expect(current).toHaveAttribute("data-stage-chords", "");
  // Both: the chords over the first language, the second under it, smaller and in italics.
  await expect.poll(placed).toEqual(["G Amazing 0", "C how 0", "D That 0"]);
  const second = current.locator("[data-second-language]");
  await expect(second).toHaveText(["Grâce infinie, ô quel beau son", "Qui sauva le pécheur"]);
  const [lastChorded, firstSecond] = await current
    .locator("[data-stage-line]")
    .evaluateAll((els) => els.slice(1, 3).map((el) => el.getBoundingClientRect()));
  expect(firstSecond.top).toBeGreaterThanOrEqual(lastChorded.bottom);
  await expect(second.first()).toHaveCSS("font-style", "italic");
  await expect(nextBox).toContainText("Gloire à toi");
  await expect(nextBox.locator("[data-second-language]")).toHaveText("Glory to you");
  // The whole block stays inside its area.
  const inside = () =>
    current.evaluate((area) => {
      const box = area.getBoundingClientRect();
      const text = (area.lastElementChild as HTMLElement).getBoundingClientRect();
      return (
        text.top >= box.top - 1 && text.bottom <= box.bottom + 1 && text.width <= box.width + 1
      );
    });
  expect(await inside()).toBe(true);
  await page.screenshot({ path: info.outputPath("stage-chords-both.png") });

  // Second: the translation alone, the chords carried over to its words.
  publish("secondary");
  await expect.poll(placed).toEqual(["G Grâce 0", "C ô 0", "D Qui 0"]);
  await expect(current).not.toContainText("Amazing");
  await expect(second).toHaveCount(0);
  await expect(nextBox).toContainText("Glory to you");
  await expect(nextBox).not.toContainText("Gloire à toi");
  await page.screenshot({ path: info.outputPath("stage-chords-secondary.png") });

  // First: chords over the first language, no translation anywhere.
  publish("primary");
  await expect.poll(placed).toEqual(["G Amazing 0", "C how 0", "D That 0"]);
  await expect(second).toHaveCount(0);
  await expect(nextBox).toContainText("Gloire à toi");
  await expect(nextBox.locator("[data-second-language]")).toHaveCount(0);
});
