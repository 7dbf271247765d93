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
