// The speaker's countdown: its length set from the room and from the phone remote, through the
// control room or by the relay alone, reaches the stage display.
import { expect, test } from "./controlRoomFixtures";
import { untilLoaded } from "./pageLoad";
import type { Browser, Page } from "@playwright/test";
import type { RelayServer } from "./relayServer";

async function openPage(browser: Browser, url: string, title: string, phone = false) {
  const context = await browser.newContext({
    serviceWorkers: "block",
    ...(phone
      ? { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true }
      : { viewport: { width: 1366, height: 768 } }),
  });
  const page = await context.newPage();
  await page.goto(url);
  await expect(page).toHaveTitle(title, untilLoaded);
  return page;
}

async function openRemoteStageTab(browser: Browser, relay: RelayServer): Promise<Page> {
  const remote = await openPage(
    browser,
    relay.base + "/remote",
    "TaveluneLive — Télécommande",
    true,
  );
  await remote.getByRole("tab", { name: "Régie scène" }).tap();
  return remote;
}

async function setFromRemote(remote: Page, minutes: string) {
  await remote.getByLabel("Minutes de l’orateur").fill(minutes);
  await remote.getByRole("button", { name: "Régler", exact: true }).tap();
}

test("the speaker's length set in the room and from the remote reaches the stage, with or without the room", async ({
  room,
  relay,
  browser,
}) => {
  const stage = await openPage(browser, relay.base + "/stage", "TaveluneLive — stage");
  const stageTimer = stage.locator("[data-stage-timer]");
  const remote = await openRemoteStageTab(browser, relay);
  const roomField = room.getByLabel("Minutes de l’orateur");

  // Typed key by key, "12" reaches the stage whole: never a one-minute amber countdown first.
  await stage.evaluate(() => {
    const seen: string[] = [];
    (window as unknown as { timerTexts: string[] }).timerTexts = seen;
    new MutationObserver(() => {
      seen.push(document.querySelector("[data-stage-timer]")?.textContent ?? "");
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
  await roomField.pressSequentially("12", { delay: 150 });
  await expect(stageTimer).toHaveText("⏱ 12:00");
  expect(
    await stage.evaluate(() => (window as unknown as { timerTexts: string[] }).timerTexts),
  ).not.toContain("⏱ 1:00");
  await roomField.press("Enter");
  await expect(roomField).not.toBeFocused();
  await expect(remote.getByTestId("timer-figure")).toHaveText("12:00");
  await room.screenshot({ path: test.info().outputPath("room-speaker-1366.png") });
  await room.setViewportSize({ width: 1920, height: 1080 });
  await room.screenshot({ path: test.info().outputPath("room-speaker-1920.png") });

  // From the phone, through the control room: the room's field follows.
  await setFromRemote(remote, "1");
  await expect(roomField).toHaveValue("1");
  await expect(stageTimer).toHaveText("⏱ 1:00");
  // One minute left is inside the last two: amber everywhere at once.
  await expect(stageTimer).toHaveAttribute("data-speaker-phase", "warning");
  await expect(room.locator("[data-timer]")).toHaveAttribute("data-speaker-phase", "warning");
  await expect(remote.getByTestId("timer-figure")).toHaveAttribute("data-speaker-phase", "warning");
  await remote.screenshot({ path: test.info().outputPath("remote-speaker.png") });

  await remote.getByRole("button", { name: "Démarrer", exact: true }).tap();
  await expect(stageTimer).toHaveAttribute("data-running", "true");

  // Emptied, the timer is a stopwatch again and keeps running.
  await setFromRemote(remote, "");
  await expect(roomField).toHaveValue("");
  await expect(stageTimer).not.toHaveAttribute("data-speaker-phase");
  await expect(stageTimer).toHaveAttribute("data-running", "true");

  // The room closed, the relay sets the length itself.
  await room.close();
  await expect(remote.getByText("La régie est fermée", { exact: false })).toBeVisible();
  await setFromRemote(remote, "20");
  await expect(stageTimer).toHaveText(/^⏱ 1\d:\d\d$/);
  await expect(stageTimer).toHaveAttribute("data-speaker-phase", "normal");
  await expect(remote.getByText("Orateur : 20 min")).toBeVisible();
  await stage.context().close();
  await remote.context().close();
});
