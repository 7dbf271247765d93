// The phone remote at phone size against the real relay, with a scripted control room.
import { expect, test, type Page } from "@playwright/test";
import { defaultLiveState, type LiveState } from "../sync/liveState";
import { sampleItem } from "../remote/testing/sampleItem";
import { untilLoaded } from "./pageLoad";
import { startRelay, type RelayServer } from "./relayServer";
import { ScriptedClient, type RelayMessage } from "./scriptedClient";

const PHONE = { width: 390, height: 844 };
const DENIED_CLOSE_CODE = 4401;

// One relay per test: its kept state never leaks from one test into the next.
let relay: RelayServer;
test.beforeEach(async () => {
  relay = await startRelay();
});
test.afterEach(async () => {
  await relay.stop();
});

test.use({
  viewport: PHONE,
  hasTouch: true,
  isMobile: true,
  serviceWorkers: "block",
});

const item = sampleItem;

let stamp = 0;

/**
 * A whole state as the control room publishes it, stamped with the clock and always newer than
 * the previous one (a page's own default state is stamped when it loads).
 */
function liveState(fields: Partial<LiveState> = {}): LiveState {
  stamp = Math.max(Date.now(), stamp + 1);
  return { ...defaultLiveState(), ...fields, updatedAt: stamp };
}

function onAirState(index: number, fields: Partial<LiveState> = {}): LiveState {
  const summary = item.slides[index];
  return liveState({
    item,
    index,
    program: {
      id: summary.id,
      kind: "song",
      section: summary.section,
      label: summary.label,
      text: { lines: ["Grâce infinie, ô quel beau son", "Qui sauva le pécheur"] },
    },
    programAt: Date.now(),
    ...fields,
  });
}

/** Reads the commands a scripted control room receives, in order. */
class CommandReader {
  private seen = 0;
  constructor(private readonly control: ScriptedClient) {}

  async next(): Promise<unknown> {
    const isCommand = (m: RelayMessage) => m.type === "command";
    await this.control.waitFor(() => this.control.received.filter(isCommand).length > this.seen);
    return this.control.received.filter(isCommand)[this.seen++].command;
  }

  count(): number {
    return this.control.received.filter((m) => m.type === "command").length;
  }
}

async function recordVibrations(page: Page) {
  await page.addInitScript(() => {
    const calls: unknown[] = [];
    (window as unknown as { vibrations: unknown[] }).vibrations = calls;
    Object.defineProperty(navigator, "vibrate", {
      configurable: true,
      value: (pattern: unknown) => {
        calls.push(pattern);
        return true;
      },
    });
  });
}

const vibrations = (page: Page) =>
  page.evaluate(() => (window as unknown as { vibrations: unknown[] }).vibrations.length);

async function openRemote(page: Page) {
  await page.goto(relay.base + "/remote");
  await expect(page).toHaveTitle("TaveluneLive — Télécommande", untilLoaded);
}

const connection = (page: Page) => page.getByTestId("connection");
const onAir = (page: Page) => page.getByTestId("on-air");
/** The animation of the pill's halo, drawn by its ::before. */
const haloAnimation = (page: Page) =>
  onAir(page).evaluate((el) => getComputedStyle(el, "::before").animationName);
const slides = (page: Page) => page.getByTestId("slide");
const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });

test("every button sends its command to the control room and vibrates", async ({ page }) => {
  const control = await ScriptedClient.connect(relay.base, "control");
  const commands = new CommandReader(control);
  control.publish(onAirState(0));
  await recordVibrations(page);
  await openRemote(page);
  await expect(connection(page)).toHaveAttribute("data-tone", "green");
  await expect(slides(page)).toHaveCount(3);

  const taps: [string, unknown][] = [
    ["Précédent", { type: "prev" }],
    ["Suivant", { type: "next" }],
    ["Élément précédent", { type: "prevItem" }],
    ["Élément suivant", { type: "nextItem" }],
    ["Effacer", { type: "clear" }],
    ["Noir", { type: "blackout" }],
    ["Logo", { type: "logo" }],
  ];
  for (const [name, expected] of taps) {
    await button(page, name).tap();
    expect(await commands.next()).toEqual(expected);
  }
  // "goto" carries the zero-based position: the third slide is index 2.
  await slides(page).nth(2).tap();
  expect(await commands.next()).toEqual({ type: "goto", index: 2 });
  await slides(page).nth(0).tap();
  expect(await commands.next()).toEqual({ type: "goto", index: 0 });
  expect(await vibrations(page)).toBe(taps.length + 2);

  // Switching tabs neither vibrates nor sends anything.
  await page.getByRole("tab", { name: "Régie scène" }).tap();
  await page.getByRole("tab", { name: "Diapositives" }).tap();
  expect(await vibrations(page)).toBe(taps.length + 2);
  expect(commands.count()).toBe(taps.length + 2);
  await control.close();
});

test("the live slide follows the state's index, and none is live after a clear", async ({
  page,
}) => {
  const control = await ScriptedClient.connect(relay.base, "control");
  await openRemote(page);
  await expect(page.getByText("Lancez un élément depuis la régie.")).toBeVisible();
  await expect(page.getByTestId("remote-item-title")).toHaveText("Aucun élément en direct");

  control.publish(onAirState(0));
  await expect(page.getByTestId("remote-item-title")).toHaveText("Grâce infinie");
  await expect(slides(page)).toHaveCount(3);
  await expect(slides(page).nth(0)).toHaveAttribute("data-live", "true");
  await expect(slides(page).nth(1)).toContainText("2. Refrain");
  await expect(slides(page).nth(1)).toContainText("—");

  // Section colours come through their variables: verse blue, chorus pink.
  const barColour = (n: number) =>
    slides(page)
      .nth(n)
      .getByTestId("section-bar")
      .evaluate((el) => getComputedStyle(el).backgroundColor);
  expect(await barColour(0)).toBe("rgb(59, 130, 246)");
  expect(await barColour(1)).toBe("rgb(236, 72, 153)");

  control.publish(onAirState(2));
  await expect(slides(page).nth(2)).toHaveAttribute("data-live", "true");
  await expect(page.locator('[data-live="true"]')).toHaveCount(1);

  // Clear keeps the item, so the list stays, but nothing is marked live.
  control.publish(liveState({ item, index: -1 }));
  await expect(onAir(page)).toHaveAttribute("data-on", "false");
  await expect(slides(page)).toHaveCount(3);
  await expect(page.locator('[data-live="true"]')).toHaveCount(0);
  await control.close();
});

test("Noir is active exactly while blackout is set, and ON AIR is off during it", async ({
  page,
}) => {
  const control = await ScriptedClient.connect(relay.base, "control");
  control.publish(onAirState(1));
  await openRemote(page);
  const noir = button(page, "Noir");
  const logo = button(page, "Logo");

  await expect(onAir(page)).toHaveAttribute("data-on", "true");
  await expect.poll(() => haloAnimation(page)).toBe("remote-onair-pulse");
  await expect(noir).toHaveAttribute("aria-pressed", "false");

  control.publish(onAirState(1, { blackout: true }));
  await expect(noir).toHaveAttribute("aria-pressed", "true");
  await expect(onAir(page)).toHaveAttribute("data-on", "false");
  await expect.poll(() => haloAnimation(page)).toBe("none");
  await expect(logo).toHaveAttribute("aria-pressed", "false");

  control.publish(onAirState(1, { logo: true }));
  await expect(noir).toHaveAttribute("aria-pressed", "false");
  await expect(logo).toHaveAttribute("aria-pressed", "true");
  await expect(onAir(page)).toHaveAttribute("data-on", "true");

  // Whoever sets it: with the control room gone the relay applies the remote's own tap.
  await control.close();
  await expect(connection(page)).toHaveAttribute("data-tone", "amber");
  await noir.tap();
  await expect(noir).toHaveAttribute("aria-pressed", "true");
  await expect(onAir(page)).toHaveAttribute("data-on", "false");
  await noir.tap();
  await expect(noir).toHaveAttribute("aria-pressed", "false");
});

test("the amber banner shows while no control room is connected", async ({ page }) => {
  const banner = page.getByTestId("banner-noControl");
  await openRemote(page);
  await expect(banner).toHaveText(
    "La régie est fermée : seuls Effacer, Noir, Logo, le message et le chrono fonctionnent.",
  );
  await expect(connection(page)).toHaveAttribute("data-tone", "amber");

  const control = await ScriptedClient.connect(relay.base, "control");
  await expect(banner).toHaveCount(0);
  await expect(connection(page)).toHaveAttribute("data-tone", "green");

  await control.close();
  await expect(banner).toBeVisible();

  // Relay gone: the icon turns red, and the banner (about a reachable relay) goes away.
  await relay.stop();
  await expect(connection(page)).toHaveAttribute("data-tone", "red");
  await expect(banner).toHaveCount(0);
});

test("with the room closed, Précédent, Suivant and the slides are disabled", async ({ page }) => {
  const control = await ScriptedClient.connect(relay.base, "control");
  control.publish(onAirState(0));
  await openRemote(page);
  const steps = [button(page, "Précédent"), button(page, "Suivant"), slides(page).nth(1)];
  for (const step of steps) await expect(step).toBeEnabled();

  await control.close();
  await expect(page.getByTestId("banner-noControl")).toBeVisible();
  for (const step of steps) await expect(step).toBeDisabled();
  // What the relay does by itself stays at hand.
  for (const name of ["Effacer", "Noir", "Logo"]) await expect(button(page, name)).toBeEnabled();

  const back = await ScriptedClient.connect(relay.base, "control");
  for (const step of steps) await expect(step).toBeEnabled();
  await back.close();
});

test("a denied link keeps the remote on screen with its banner; taps go to the channel", async ({
  page,
}) => {
  let attempts = 0;
  // Plays a relay that refuses the link's key as soon as the page says hello.
  await page.routeWebSocket(/\/ws/, (ws) => {
    attempts++;
    ws.onMessage(() => ws.close({ code: DENIED_CLOSE_CODE, reason: "denied" }));
  });
  await openRemote(page);
  await expect(page.getByTestId("banner-denied")).toHaveText(
    "Lien de télécommande invalide ou révoqué : scannez à nouveau le QR Code affiché par la régie.",
  );
  await expect(page.getByTestId("banner-noControl")).toHaveCount(0);
  await expect(connection(page)).toHaveAttribute("data-tone", "red");

  // Another window of this browser listening on the channel, as a control room there would.
  await page.evaluate(() => {
    const heard: unknown[] = [];
    (window as unknown as { heard: unknown[] }).heard = heard;
    new BroadcastChannel("tavelunelive").onmessage = (e) => heard.push(e.data);
  });
  await button(page, "Suivant").tap();
  await expect
    .poll(() => page.evaluate(() => (window as unknown as { heard: unknown[] }).heard))
    .toEqual([{ from: "remote", msg: { type: "command", command: { type: "next" } } }]);
  expect(attempts).toBe(1);
});

test("the stage message can be sent twice and withdrawn; the timer buttons drive the timer", async ({
  page,
}) => {
  const control = await ScriptedClient.connect(relay.base, "control");
  const commands = new CommandReader(control);
  control.publish(onAirState(0));
  await recordVibrations(page);
  await openRemote(page);
  await page.getByRole("tab", { name: "Régie scène" }).tap();

  const field = page.getByPlaceholder("Message pour la scène…");
  await field.fill("Plus fort");
  await button(page, "Envoyer").tap();
  expect(await commands.next()).toEqual({ type: "stageMessage", message: "Plus fort" });
  await expect(field).toHaveValue("Plus fort");

  control.publish(onAirState(0, { stage: { message: "Plus fort", timer: stopped() } }));
  const withdraw = button(page, "Retirer « Plus fort »");
  await expect(withdraw).toBeVisible();

  // Sent again, the same text travels again.
  await button(page, "Envoyer").tap();
  expect(await commands.next()).toEqual({ type: "stageMessage", message: "Plus fort" });
  expect(await vibrations(page)).toBe(0);

  await withdraw.tap();
  expect(await commands.next()).toEqual({ type: "stageMessage", message: "" });
  control.publish(onAirState(0));
  await expect(withdraw).toHaveCount(0);

  // Timer: 65 s accumulated and stopped reads 1:05 and offers to start.
  control.publish(onAirState(0, { stage: { message: "", timer: stopped(65_000) } }));
  await expect(page.getByTestId("timer-figure")).toHaveText("1:05");
  await button(page, "Démarrer").tap();
  expect(await commands.next()).toEqual({ type: "timer", action: "start" });
  control.publish(
    onAirState(0, {
      stage: { message: "", timer: { running: true, startedAt: Date.now() - 3_000, elapsedMs: 0 } },
    }),
  );
  await expect(page.getByTestId("timer-figure")).toHaveText(/^0:0[3-9]$/);
  await button(page, "Pause").tap();
  expect(await commands.next()).toEqual({ type: "timer", action: "stop" });
  await button(page, "Remise à zéro").tap();
  expect(await commands.next()).toEqual({ type: "timer", action: "reset" });
  expect(await vibrations(page)).toBe(4);

  const link = page.getByRole("link", { name: "Ouvrir le retour scène plein écran" });
  await expect(link).toHaveAttribute("href", "/output/stage");
  await link.tap();
  await expect(page).toHaveURL(relay.base + "/output/stage");
  await expect(page).toHaveTitle("TaveluneLive — stage");
  await control.close();
});

function stopped(elapsedMs = 0) {
  return { running: false, startedAt: null, elapsedMs };
}

test.describe("server address screen (native app)", () => {
  test.beforeEach(async ({ page }) => {
    await page.addInitScript(() => {
      (window as unknown as { Capacitor: object }).Capacitor = { isNativePlatform: () => true };
    });
  });

  const storedBase = (page: Page) =>
    page.evaluate(() => JSON.parse(localStorage.getItem("tavelunelive.server") ?? "null"));

  async function submitAddress(page: Page, address: string) {
    await openRemote(page);
    const field = page.getByRole("textbox", { name: "Adresse du serveur" });
    await expect(field).toHaveValue("http://192.168.1.");
    await field.fill(address);
    await button(page, "Se connecter").tap();
  }

  test("the prefilled text alone is refused on screen and nothing is stored", async ({ page }) => {
    await openRemote(page);
    await expect(page.getByRole("heading", { name: "TaveluneLive Remote" })).toBeVisible();
    await button(page, "Se connecter").tap();
    await expect(page.getByRole("alert")).toContainText("Adresse incomplète");
    expect(await storedBase(page)).toBeNull();
  });

  for (const [typed, stored] of [
    ["http://127.0.0.1", "http://127.0.0.1:8080"],
    ["http://127.0.0.1/", "http://127.0.0.1:8080"],
  ] as const) {
    test(`"${typed}" is stored as ${stored}`, async ({ page }) => {
      await submitAddress(page, typed);
      await expect(page.getByTestId("remote-preview")).toBeVisible();
      expect(await storedBase(page)).toBe(stored);
    });
  }

  test("a stored address can be changed from the header; it stays until another is confirmed", async ({
    page,
  }) => {
    await submitAddress(page, relay.base);
    await expect(connection(page)).toHaveAttribute("data-tone", "amber");
    await button(page, "Changer de serveur").tap();
    const field = page.getByRole("textbox", { name: "Adresse du serveur" });
    await expect(field).toHaveValue(relay.base);
    await field.fill("http://127.0.0.1:9");
    await button(page, "Annuler").tap();
    await expect(connection(page)).toHaveAttribute("data-tone", "amber");
    expect(await storedBase(page)).toBe(relay.base);
  });

  test("after 10 s without the relay the app offers another address", async ({ page }) => {
    await submitAddress(page, "http://127.0.0.1:9");
    await expect(page.getByTestId("remote-preview")).toBeVisible();
    const offer = page.getByTestId("banner-unreachable");
    await expect(offer).toHaveCount(0);
    await expect(offer).toContainText("Le serveur ne répond pas", { timeout: 15_000 });
    await offer.getByRole("button", { name: "Changer de serveur" }).tap();
    const field = page.getByRole("textbox", { name: "Adresse du serveur" });
    await expect(field).toHaveValue("http://127.0.0.1:9");
    expect(await storedBase(page)).toBe("http://127.0.0.1:9");
    await field.fill(relay.base);
    await button(page, "Se connecter").tap();
    await expect(connection(page)).toHaveAttribute("data-tone", "amber");
    await expect(offer).toHaveCount(0);
    expect(await storedBase(page)).toBe(relay.base);
  });

  for (const suffix of ["", "/"]) {
    test(`an explicit port is kept${suffix ? " with a trailing /" : ""} and connects`, async ({
      page,
    }) => {
      await submitAddress(page, relay.base + suffix);
      await expect(connection(page)).toHaveAttribute("data-tone", "amber");
      expect(await storedBase(page)).toBe(relay.base);
    });
  }
});

test("phone screens fit the width (screenshots for review)", async ({ page }, info) => {
  const control = await ScriptedClient.connect(relay.base, "control");
  control.publish(onAirState(1, { stage: { message: "Plus fort", timer: stopped(83_000) } }));
  await openRemote(page);
  await expect(slides(page)).toHaveCount(3);
  const noSideScroll = () =>
    page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth);
  expect(await noSideScroll()).toBe(true);
  await page.screenshot({ path: info.outputPath("remote-slides.png"), animations: "disabled" });

  await page.getByRole("tab", { name: "Régie scène" }).tap();
  await expect(page.getByTestId("timer-figure")).toHaveText("1:23");
  expect(await noSideScroll()).toBe(true);
  await page.screenshot({ path: info.outputPath("remote-stage.png"), animations: "disabled" });
  await control.close();

  const native = await page.context().newPage();
  await native.addInitScript(() => {
    (window as unknown as { Capacitor: object }).Capacitor = { isNativePlatform: () => true };
  });
  await native.goto(relay.base + "/remote");
  await expect(native.getByRole("button", { name: "Se connecter" })).toBeVisible(untilLoaded);
  await native.screenshot({ path: info.outputPath("remote-address.png"), animations: "disabled" });
  await native.getByRole("button", { name: "Se connecter" }).tap();
  await expect(native.getByRole("alert")).toBeVisible();
  await native.screenshot({
    path: info.outputPath("remote-address-refused.png"),
    animations: "disabled",
  });
});
