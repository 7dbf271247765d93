// The stage display against the real relay, with a scripted control room publishing states.
import {
  amazingGrace,
  countdown,
  expect,
  liveState,
  openOutput,
  song,
  test,
} from "./outputsFixtures";
import { sampleItem } from "../remote/testing/sampleItem";
import { stageTextProblems } from "./textFits";

test.use({ viewport: { width: 1920, height: 1080 } });

const current = "[data-stage-current]";

test("shows the slide, its section chip, the item, the next slide and an online dot", async ({
  page,
  relay,
  control,
}) => {
  control.publish(
    liveState({
      program: amazingGrace,
      next: song("s2", ["Le Seigneur m'a promis le bien", "Sa parole est mon espoir"], {
        label: "Couplet 2",
      }),
      item: sampleItem,
      index: 0,
    }),
  );
  await openOutput(page, relay, "/stage");
  await expect(page).toHaveTitle("TaveluneLive — stage");
  await expect(page.locator(current)).toHaveText(amazingGrace.text.lines.join("\n"), {
    useInnerText: true,
  });
  await expect(page.locator("[data-section-chip]")).toHaveText("Couplet 1");
  await expect(page.locator("[data-stage-bar]")).toContainText(sampleItem.title);
  await expect(page.locator("[data-stage-next]")).toHaveText(
    "Suivant · Couplet 2Le Seigneur m'a promis le bien / Sa parole est mon espoir",
  );
  await expect(page.locator("[data-status]")).toHaveAttribute("data-status", "online");
  await expect(page.locator("[data-status]")).toHaveCSS("background-color", "rgb(0, 210, 148)");
  // The section colour comes through its variable.
  await expect(page.locator("[data-section-chip]")).toHaveCSS(
    "background-color",
    "rgb(59, 130, 246)",
  );
});

test("keeps the text during blackout and shows the NOIR and LOGO badges", async ({
  page,
  relay,
  control,
}) => {
  control.publish(liveState({ program: amazingGrace, blackout: true }));
  await openOutput(page, relay, "/output/stage");
  await expect(page.getByText("NOIR", { exact: true })).toBeVisible();
  await expect(page.locator(current)).toContainText("Qui sauva le pécheur");
  await expect(page.getByText("LOGO", { exact: true })).toHaveCount(0);

  control.publish(liveState({ program: amazingGrace, logo: true }));
  await expect(page.getByText("LOGO", { exact: true })).toBeVisible();
  await expect(page.getByText("NOIR", { exact: true })).toHaveCount(0);
  await expect(page.locator(current)).toContainText("Qui sauva le pécheur");
});

test("a countdown reads its caption and the time left", async ({ page, relay, control }) => {
  control.publish(liveState({ program: countdown(300), programAt: Date.now() - 1000 }));
  await openOutput(page, relay, "/stage");
  await expect(page.locator(current)).toHaveText(/^Le culte commence dans 4:5\d$/);
});

test("an empty label shows its section's label; nothing on air shows a dash", async ({
  page,
  relay,
  control,
}) => {
  control.publish(
    liveState({ program: song("s9", ["Alléluia"], { label: "", section: "chorus" }) }),
  );
  await openOutput(page, relay, "/stage");
  await expect(page.locator("[data-section-chip]")).toHaveText("Refrain");
  control.publish(liveState({ program: null }));
  await expect(page.locator(current)).toHaveText("—");
  await expect(page.locator("[data-section-chip]")).toHaveCount(0);
  await expect(page.locator("[data-stage-next]")).toHaveText("Suivant—");
});

test("the stage message and the timer follow the published state", async ({
  page,
  relay,
  control,
}) => {
  control.publish(liveState({ program: amazingGrace }));
  await openOutput(page, relay, "/stage");
  await expect(page.locator("[data-stage-timer]")).toHaveText("⏱ 0:00");
  await expect(page.locator("[data-stage-timer]")).toHaveCSS("color", "rgba(255, 255, 255, 0.5)");

  const startedAt = Date.now() - 65_000;
  control.publish(
    liveState({
      program: amazingGrace,
      stage: { message: "Encore 5 minutes", timer: { running: true, startedAt, elapsedMs: 0 } },
    }),
  );
  await expect(page.locator("[data-stage-message]")).toHaveText("Encore 5 minutes");
  await expect(page.locator("[data-stage-timer]")).toHaveText(/^⏱ 1:0\d$/);
  await expect(page.locator("[data-stage-timer]")).toHaveCSS("color", "rgb(94, 233, 181)");
  await expect(page.locator("[data-stage-clock]")).toHaveText(/^\d\d:\d\d$/);

  control.publish(liveState({ program: amazingGrace }));
  await expect(page.locator("[data-stage-message]")).toHaveCount(0);
});

const TEN_MIN = 10 * 60_000;
const GREEN = "rgb(94, 233, 181)";
const AMBER = "rgb(252, 187, 0)";
const RED = "rgb(255, 90, 95)";

test("the speaker's countdown turns amber in its last two minutes and red past zero, counting the overrun", async ({
  page,
  relay,
  control,
}) => {
  // Started a minute before the page's own clock begins, by the control room's clock.
  const startedAt = Math.floor(Date.now() / 1000) * 1000 - 60_000;
  await page.clock.install({ time: startedAt + 60_000 });
  control.publish(
    liveState({
      program: amazingGrace,
      stage: {
        message: "",
        timer: { running: true, startedAt, elapsedMs: 0 },
        speakerLengthMs: TEN_MIN,
      },
    }),
  );
  await openOutput(page, relay, "/stage");
  const timer = page.locator("[data-stage-timer]");

  const steps: [atMs: number, text: string, phase: string, color: string][] = [
    [90_000, "⏱ 8:30", "normal", GREEN],
    [8 * 60_000 - 1_000, "⏱ 2:01", "normal", GREEN],
    [8 * 60_000, "⏱ 2:00", "warning", AMBER],
    [TEN_MIN - 500, "⏱ 0:01", "warning", AMBER],
    [TEN_MIN, "⏱ 0:00", "warning", AMBER],
    [TEN_MIN + 1_000, "⏱ +0:01", "overrun", RED],
    [TEN_MIN + 83_000, "⏱ +1:23", "overrun", RED],
  ];
  for (const [atMs, text, phase, color] of steps) {
    await page.clock.pauseAt(startedAt + atMs);
    await expect(timer).toHaveText(text);
    await expect(timer).toHaveAttribute("data-speaker-phase", phase);
    await expect(timer).toHaveCSS("color", color);
  }
  await page.screenshot({ path: test.info().outputPath("stage-overrun-1080.png") });

  // Paused past zero it stays red at full strength; paused before, it is dimmed.
  const paused = (elapsedMs: number) =>
    liveState({
      program: amazingGrace,
      stage: {
        message: "",
        timer: { running: false, startedAt: null, elapsedMs },
        speakerLengthMs: TEN_MIN,
      },
    });
  control.publish(paused(TEN_MIN + 83_000));
  await expect(timer).toHaveAttribute("data-running", "false");
  await expect(timer).toHaveText("⏱ +1:23");
  await expect(timer).toHaveCSS("opacity", "1");
  control.publish(paused(5 * 60_000));
  await expect(timer).toHaveText("⏱ 5:00");
  await expect(timer).toHaveCSS("opacity", "0.6");
});

test("the dot turns amber when the relay goes away, and the last state stays", async ({
  page,
  relay,
  control,
}) => {
  control.publish(liveState({ program: amazingGrace }));
  await openOutput(page, relay, "/stage");
  await expect(page.locator("[data-status]")).toHaveAttribute("data-status", "online");
  await relay.stop();
  await expect(page.locator("[data-status]")).not.toHaveAttribute("data-status", "online");
  await expect(page.locator("[data-status]")).toHaveCSS("background-color", "rgb(252, 187, 0)");
  await expect(page.locator(current)).toContainText("Qui sauva le pécheur");
});

// Lines of ordinary hymn length, 40 to 60 characters.
const hymnLines = [
  "Brillant de lumière, l'ange est descendu des cieux,",
  "Il roule la pierre du tombeau vaincu pour toujours,",
  "Vois-le paraître : c'est lui, c'est Jésus, ton Sauveur,",
  "Ton Sauveur, ton Maître, ne doute plus !",
  "Sois dans l'allégresse, peuple du Seigneur et chante,",
  "Et redis sans cesse que Christ est vainqueur aujourd'hui !",
  "Craindrais-je encore ? Il vit à jamais, mon Rédempteur,",
  "Il est ma victoire, mon puissant soutien, ma vie, ma gloire.",
];

for (const viewport of [
  { width: 1920, height: 1080 },
  { width: 1280, height: 720 },
  { width: 1024, height: 768 },
]) {
  test.describe(`at ${viewport.width} × ${viewport.height}`, () => {
    test.use({ viewport });

    test("the current text stays whole between the bar, the banner and the next box", async ({
      page,
      relay,
      control,
    }, info) => {
      const next = song("s2", ["Le Seigneur m'a promis le bien"], { label: "Couplet 2" });
      let opened = false;
      for (const count of [2, 4, 8]) {
        for (const message of ["", "Encore cinq minutes, puis le chant final"]) {
          const lines = hymnLines.slice(0, count);
          const stage = { message, timer: { running: false, startedAt: null, elapsedMs: 0 } };
          control.publish(liveState({ program: song("s1", lines), next, stage }));
          // The first state arrives with the welcome: a page's own default is stamped at its load.
          if (!opened) await openOutput(page, relay, "/stage");
          opened = true;
          await expect(page.locator(current)).toHaveText(lines.join("\n"), { useInnerText: true });
          if (message) await expect(page.locator("[data-stage-message]")).toHaveText(message);
          else await expect(page.locator("[data-stage-message]")).toHaveCount(0);
          await expect
            .poll(() => stageTextProblems(page), {
              message: `${count} lines, message "${message}"`,
            })
            .toEqual([]);
          if (count === 8 && message)
            await page.screenshot({ path: info.outputPath(`stage-8-lines-message.png`) });
        }
      }
    });

    test("a 4-line verse in two languages stays whole, each line on one row", async ({
      page,
      relay,
      control,
    }, info) => {
      const lines = hymnLines.slice(4, 8);
      const second = [
        "He is my victory, my mighty stay, my life and my glory,",
        "My hope and my joy whatever the day, my song in the story,",
        "The Lord who has promised to hold me fast through every trial,",
        "He is my victory, my mighty stay, my life and my glory.",
      ];
      const stage = {
        message: "Encore cinq minutes",
        timer: { running: false, startedAt: null, elapsedMs: 0 },
      };
      const program = song("s1", lines, { secondary: { lines: second } });
      control.publish(liveState({ program, stage }));
      await openOutput(page, relay, "/stage");
      await expect(page.locator("[data-stage-current] [data-second-language]")).toHaveCount(4);
      await expect.poll(() => stageTextProblems(page)).toEqual([]);
      const rows = await page.locator("[data-stage-line]").evaluateAll((els) =>
        els.map((el) => {
          const size = parseFloat(getComputedStyle(el).fontSize);
          return Math.round(el.getBoundingClientRect().height / size / 1.18);
        }),
      );
      expect(rows).toEqual([1, 1, 1, 1, 1, 1, 1, 1]);
      await page.screenshot({ path: info.outputPath(`stage-two-languages-4-lines.png`) });
    });

    test("a 4-line verse with chords above it stays whole, each line on one row", async ({
      page,
      relay,
      control,
    }, info) => {
      const lines = hymnLines.slice(4, 8);
      // A chord on every word but the shortest, as a busy chart has them.
      const names = ["Bbmaj7", "F/A", "Gm7", "Ebsus2", "C7sus4", "Dm"];
      const chords = lines.flatMap((text, line) =>
        [...text.matchAll(/\S{3,}/g)].map((m, i) => ({
          line,
          at: m.index,
          chord: names[i % names.length],
        })),
      );
      const stage = {
        message: "Encore cinq minutes",
        timer: { running: false, startedAt: null, elapsedMs: 0 },
        chords: true,
      };
      const program = song("s1", lines, { text: { lines, chords } });
      control.publish(liveState({ program, stage, item: { ...sampleItem, music: { key: "F" } } }));
      await openOutput(page, relay, "/stage");
      await expect(page.locator("[data-chord]")).toHaveCount(chords.length);
      await expect.poll(() => stageTextProblems(page)).toEqual([]);
      const rows = await page.locator("[data-stage-line]").evaluateAll((els) =>
        els.map((el) => {
          const size = parseFloat(getComputedStyle(el.parentElement!).fontSize);
          return Math.round(el.getBoundingClientRect().height / size / 1.9);
        }),
      );
      expect(rows).toEqual([1, 1, 1, 1]);
      await page.screenshot({ path: info.outputPath(`stage-chords-4-lines.png`) });
    });
  });
}
