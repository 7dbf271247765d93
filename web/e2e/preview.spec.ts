// The "Aperçu" step against the real relay: with it on, a click, a digit, a background card or
// the remote's tap prepares, and the projector changes only on Enter or "Envoyer"; off (the
// default), a click goes on air at once.
import type { Browser, Page } from "@playwright/test";
import {
  expect,
  expectOnAir,
  keptState,
  onAir,
  pressOnRoom,
  selectItem,
  slideCards,
  test,
} from "./controlRoomFixtures";
import { untilLoaded } from "./pageLoad";
import type { RelayServer } from "./relayServer";

const previewCard = (room: Page) => room.getByRole("region", { name: "Direct : Aperçu" });

async function turnPreviewOn(room: Page) {
  await room.getByRole("button", { name: "Réglages" }).click();
  const dialog = room.getByRole("dialog", { name: "Réglages" });
  const choice = dialog.getByRole("group", { name: "Clic sur une diapositive ou un fond" });
  await expect(choice.getByRole("button", { name: "Direct" })).toHaveAttribute(
    "aria-pressed",
    "true",
  );
  await choice.getByRole("button", { name: "Aperçu" }).click();
  await dialog.getByRole("button", { name: "Fermer" }).click();
  await expect(previewCard(room)).toBeVisible();
}

/** Waits until the relay keeps a record whose preview holds `caption`: the projector got it too. */
async function expectCuedOnRelay(relay: RelayServer, caption: string | null) {
  await expect
    .poll(async () => {
      const preview = (await keptState(relay))?.preview as { cued: { caption: string } | null };
      return preview?.cued?.caption ?? null;
    })
    .toBe(caption);
}

async function openRemote(browser: Browser, relay: RelayServer) {
  const context = await browser.newContext({
    serviceWorkers: "block",
    viewport: { width: 390, height: 844 },
    hasTouch: true,
    isMobile: true,
  });
  const remote = await context.newPage();
  await remote.goto(relay.base + "/remote");
  await expect(remote).toHaveTitle("TaveluneLive — Télécommande", untilLoaded);
  return remote;
}

test("by default a click on a slide goes on air at once, with no preview", async ({
  room,
  output,
}) => {
  await selectItem(room, "Bienvenue");
  await slideCards(room).nth(1).click();
  await expectOnAir(output, "Cette semaine");
  await expect(previewCard(room)).toHaveCount(0);
  await expect(room.getByRole("region", { name: "Direct : Stream" })).toBeVisible();
});

test("with the preview on, a click prepares and the projector changes only on Enter", async ({
  room,
  output,
  relay,
}) => {
  await selectItem(room, "Bienvenue");
  await slideCards(room).nth(0).click();
  await expectOnAir(output, "Bienvenue à la maison");
  await turnPreviewOn(room);

  await slideCards(room).nth(1).click();
  await expect(previewCard(room)).toContainText("Cette semaine · Bienvenue");
  await expect(slideCards(room).nth(1)).toHaveAttribute("data-cued", "true");
  await expectCuedOnRelay(relay, "Cette semaine · Bienvenue");
  expect(await onAir(output)).toContain("Bienvenue à la maison");
  // On a 768 px laptop the stage message and its Retirer stay in view beside the preview.
  const stage = room.getByRole("region", { name: "Retour scène" });
  await stage.getByRole("textbox", { name: "Message flash" }).fill("Deux minutes");
  await stage.getByRole("textbox", { name: "Message flash" }).press("Enter");
  await expect(stage.getByRole("button", { name: "Retirer" })).toBeInViewport({ ratio: 1 });
  await room.screenshot({ path: test.info().outputPath("preview-room-1366.png") });

  // Enter right after the click: the card keeps the focus, and must not be pressed again.
  await room.keyboard.press("Enter");
  await expectOnAir(output, "Cette semaine");
  await expectCuedOnRelay(relay, null);
  await expect(slideCards(room).nth(1)).toHaveAttribute("data-live", "true");
  await expect(slideCards(room).nth(1)).not.toHaveAttribute("data-cued");

  // A digit prepares too; "Envoyer" under the preview sends.
  await pressOnRoom(room, "1");
  await expect(previewCard(room)).toContainText("Bienvenue · Bienvenue");
  await expectCuedOnRelay(relay, "Bienvenue · Bienvenue");
  expect(await onAir(output)).toContain("Cette semaine");
  await previewCard(room).getByRole("button", { name: "Envoyer" }).click();
  await expectOnAir(output, "Bienvenue à la maison");

  // Enter with nothing prepared changes nothing.
  await pressOnRoom(room, "Enter");
  await expectCuedOnRelay(relay, null);
  expect(await onAir(output)).toContain("Bienvenue à la maison");

  // A background card waits the same way (the screen cleared, so the show's background shows).
  await pressOnRoom(room, "Escape");
  await expect.poll(() => onAir(output)).toBe("");
  const before = await output.locator("[data-theme]").first().getAttribute("data-theme");
  expect(before).not.toBe("ember");
  await room.getByRole("button", { name: "Fonds & médias" }).click();
  await room.locator('[data-background-card="Braise"]').getByRole("button").click();
  await expect(previewCard(room)).toContainText("Braise");
  await expectCuedOnRelay(relay, "Braise");
  await expect(output.locator('[data-theme="ember"]')).toHaveCount(0);
  await pressOnRoom(room, "Enter");
  await expect(output.locator('[data-theme="ember"]').first()).toBeAttached();

  await room.setViewportSize({ width: 1920, height: 1080 });
  await room.getByRole("button", { name: "Diapositives" }).click();
  await slideCards(room).nth(1).click();
  await expect(previewCard(room)).toContainText("Cette semaine · Bienvenue");
  // The thumbnail is scaled to its box once measured, a frame later.
  await room.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
  await room.screenshot({ path: test.info().outputPath("preview-room-1920.png") });
});

test("the remote follows the preview: a tapped slide waits until Envoyer, and the setting survives a reload", async ({
  room,
  output,
  relay,
  browser,
}) => {
  await turnPreviewOn(room);
  await room.reload();
  await expect(previewCard(room)).toBeVisible(untilLoaded);
  await selectItem(room, "Tu es la lumière");
  await slideCards(room).nth(0).click();
  await room.keyboard.press("Enter");
  await expectOnAir(output, "Au petit matin");

  const remote = await openRemote(browser, relay);
  await expect(remote.getByTestId("preview-caption")).toHaveText(
    "Touchez une diapositive pour la préparer",
  );
  await remote.getByTestId("slide").nth(2).tap();
  await expect(remote.getByTestId("preview-caption")).toHaveText("Refrain · Tu es la lumière");
  await expect(remote.getByTestId("slide").nth(2)).toHaveAttribute("data-cued", "true");
  await expect(previewCard(room)).toContainText("Refrain · Tu es la lumière");
  expect(await onAir(output)).toContain("Au petit matin");
  await remote.screenshot({ path: test.info().outputPath("preview-remote.png") });

  await remote.getByRole("button", { name: "Envoyer", exact: true }).tap();
  await expectOnAir(output, "au milieu de la nuit");
  await expect(remote.getByTestId("slide").nth(2)).toHaveAttribute("data-live", "true");
  await remote.context().close();
});

test("Page ↓ / Page ↑ step slide by slide once the clicker choice says so", async ({
  room,
  output,
}) => {
  await selectItem(room, "Bienvenue");
  await slideCards(room).nth(0).click();
  await expectOnAir(output, "Bienvenue à la maison");
  await pressOnRoom(room, "PageDown");
  await expectOnAir(output, "Au petit matin");
  await pressOnRoom(room, "PageUp");
  await expectOnAir(output, "Bienvenue à la maison");

  await room.getByRole("button", { name: "Réglages" }).click();
  const dialog = room.getByRole("dialog", { name: "Réglages" });
  const clicker = dialog.getByRole("group", {
    name: "Télécommande de présentation : PgUp/PgDn = diapositive / élément",
  });
  await expect(clicker.getByRole("button", { name: "élément" })).toHaveAttribute(
    "aria-pressed",
    "true",
  );
  await clicker.getByRole("button", { name: "diapositive" }).click();
  await dialog.getByRole("button", { name: "Fermer" }).click();
  await pressOnRoom(room, "PageDown");
  await expectOnAir(output, "Cette semaine");
  await pressOnRoom(room, "PageUp");
  await expectOnAir(output, "Bienvenue à la maison");
});

test("with the preview on, a verse clicked in the Bible tab waits, and the passage on air keeps stepping", async ({
  room,
  output,
}) => {
  await turnPreviewOn(room);
  await room.getByRole("button", { name: "Bible", exact: true }).click();
  const panel = room.getByLabel("Module Bible");
  const verses = panel.locator("[data-slide-card]");
  await verses.nth(0).click();
  await expect(previewCard(room)).toContainText("Jean 3:16");
  await pressOnRoom(room, "Enter");
  await expectOnAir(output, "Car Dieu a tant aimé le monde");

  // Another verse prepared; → still steps through the passage on air.
  await verses.nth(2).click();
  await expect(previewCard(room)).toContainText("Jean 3:18");
  await pressOnRoom(room, "ArrowRight");
  await expectOnAir(output, /Dieu, en effet, n'a pas envoyé son Fils/);
  await pressOnRoom(room, "Enter");
  await expectOnAir(output, /Celui qui croit en lui n'est point jugé/);
});
