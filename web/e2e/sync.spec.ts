// The sync layer between real pages of Chromium and the real relay server. Harness pages run the
// real sync modules (see harness/harnessPage.ts); pages of one context share a broadcast channel.
// The last tests drive the real control room.
import type { Browser, BrowserContext, Page, WebSocketRoute } from "@playwright/test";
import type { Command } from "../sync/commands";
import { expect, test, view, type HarnessRole, type OpenHarness } from "./harness/fixtures";
import { untilLoaded } from "./pageLoad";
import { startRelay, type RelayServer } from "./relayServer";
import { ScriptedClient } from "./scriptedClient";

// Longest wait of the back-off plus slack: a page must come back within one retry.
const RECONNECT_TIMEOUT_MS = 8_000;
// A port nothing listens on, for a page whose sync client must never reach a relay.
const DEAD_SERVER = "http://127.0.0.1:9";

let relays: RelayServer[] = [];
async function relay(port?: number) {
  const started = await startRelay(port === undefined ? {} : { port });
  relays.push(started);
  return started;
}
async function stopRelays() {
  await Promise.all(relays.map((r) => r.stop()));
  relays = [];
}
test.afterEach(stopRelays);

function expectStatus(page: Page, status: string, timeout = 5_000) {
  return expect.poll(async () => (await view(page)).status, { timeout }).toBe(status);
}
function expectMessage(page: Page, message: string, timeout = 5_000) {
  return expect.poll(async () => (await view(page)).state.stage.message, { timeout }).toBe(message);
}
function publishMessage(control: Page, message: string) {
  return control.evaluate(
    (m) => window.sync.publish({ stage: { ...window.sync.state.stage, message: m } }),
    message,
  );
}
function sendCommand(page: Page, command: object) {
  return page.evaluate(
    (c) => window.sync.send(c as Parameters<typeof window.sync.send>[0]),
    command,
  );
}
async function commandsOf(control: Page) {
  return (await view(control)).commands;
}

/** A relay, a control page and a reading page, both online; `context` places the reader. */
async function onlinePair(openHarness: OpenHarness, role: HarnessRole, context?: BrowserContext) {
  const server = await relay();
  const control = await openHarness(server.base, "control");
  const reader = await openHarness(server.base, role, { context });
  await expectStatus(control, "online");
  await expectStatus(reader, "online");
  return { server, control, reader };
}

test("a control page and an output page sync through the relay", async ({
  openHarness,
  otherContext,
}) => {
  // Two contexts share no broadcast channel: whatever arrives came through the relay.
  const { server, control, reader: output } = await onlinePair(openHarness, "output", otherContext);
  await expect.poll(async () => (await view(output)).controlConnected).toBe(true);

  await publishMessage(control, "Bienvenue à tous");
  await expectMessage(output, "Bienvenue à tous");
  expect((await view(output)).state).toEqual((await view(control)).state);

  // A page that joins later gets the kept state in its welcome.
  const late = await openHarness(server.base, "remote", { context: otherContext });
  await expectMessage(late, "Bienvenue à tous");
});

test("with the relay stopped, windows keep syncing on the channel and come back by themselves", async ({
  openHarness,
  otherContext,
}) => {
  const { server, control, reader: output } = await onlinePair(openHarness, "output");

  await stopRelays();
  await expectStatus(control, "local");
  await expectStatus(output, "local");
  await publishMessage(control, "Pendant la coupure");
  await expectMessage(output, "Pendant la coupure");
  await publishMessage(control, "Toujours là");
  await expectMessage(output, "Toujours là");

  const again = await relay(server.port);
  await expectStatus(control, "online", RECONNECT_TIMEOUT_MS);
  await expectStatus(output, "online", RECONNECT_TIMEOUT_MS);
  // The output may have rejoined before the control page: the relay's presence then tells it.
  await expect.poll(async () => (await view(output)).controlConnected).toBe(true);

  // The control page republished on its welcome, so the restarted relay holds the last record.
  const fresh = await openHarness(again.base, "output", { context: otherContext });
  await expectMessage(fresh, "Toujours là");
  await publishMessage(control, "Relais revenu");
  await expectMessage(fresh, "Relais revenu");
  await expectMessage(output, "Relais revenu");
});

test("a remote's command reaches the control page through the relay", async ({
  openHarness,
  otherContext,
}) => {
  const { control, reader: remote } = await onlinePair(openHarness, "remote", otherContext);

  await sendCommand(remote, { type: "stageMessage", message: "Plus fort" });
  await expect
    .poll(() => commandsOf(control))
    .toEqual([{ type: "stageMessage", message: "Plus fort" }]);
  // The control room executed it and its new record came back to the remote.
  await expectMessage(remote, "Plus fort");
});

test("a remote in the control room's browser: one copy through the relay, the channel when it is down", async ({
  openHarness,
}) => {
  const { control, reader: remote } = await onlinePair(openHarness, "remote");

  await sendCommand(remote, { type: "blackout", on: true });
  await expect.poll(() => commandsOf(control)).toHaveLength(1);

  await stopRelays();
  await expectStatus(control, "local");
  await expectStatus(remote, "local");
  await sendCommand(remote, { type: "blackout", on: false });
  await expect
    .poll(() => commandsOf(control))
    .toEqual([
      { type: "blackout", on: true },
      { type: "blackout", on: false },
    ]);
  await expect.poll(async () => (await view(remote)).state.blackout).toBe(false);
  // Nothing arrived twice.
  await control.waitForTimeout(300);
  expect(await commandsOf(control)).toHaveLength(2);
});

test("a channel command is not executed while the control room's own socket is open", async ({
  openHarness,
}) => {
  const server = await relay();
  const control = await openHarness(server.base, "control");
  // Same browser, but its client points at a port where no relay listens.
  const remote = await openHarness(DEAD_SERVER, "remote");
  await expectStatus(control, "online");
  await expectStatus(remote, "local");

  await sendCommand(remote, { type: "stageMessage", message: "perdu" });
  await publishMessage(control, "après");
  // The remote still reads the control room's states from the channel.
  await expectMessage(remote, "après");
  expect(await commandsOf(control)).toEqual([]);
});

// ---------------------------------------------------------------------------------------------
// The real control room against the relay: its reconnection, a second control room, and a
// command read alike on both sides. Each page in its own context, so that nothing travels on a
// broadcast channel: what a page shows came through the relay.

const ROOM_VIEWPORT = { width: 1366, height: 768 };

/** What every surface must agree on: the fields the relay may change without a control room. */
type Screens = {
  blackout: boolean;
  logo: boolean;
  message: string;
  timerRunning: boolean;
  program: boolean;
};

function screensOf(state: {
  blackout: boolean;
  logo: boolean;
  stage: { message: string; timer: { running: boolean } };
  program: unknown;
}): Screens {
  return {
    blackout: state.blackout,
    logo: state.logo,
    message: state.stage.message,
    timerRunning: state.stage.timer.running,
    program: state.program !== null,
  };
}

async function keptScreens(server: RelayServer): Promise<Screens> {
  return screensOf(await (await fetch(`${server.base}/api/state`)).json());
}

/** What the stage display shows of them. */
function stageShows(stage: Page): Promise<Screens> {
  return stage.evaluate(() => {
    const badges = [...document.querySelectorAll("[data-stage-bar] span")].map(
      (e) => e.textContent,
    );
    return {
      blackout: badges.includes("NOIR"),
      logo: badges.includes("LOGO"),
      message: document.querySelector("[data-stage-message]")?.textContent ?? "",
      timerRunning:
        document.querySelector<HTMLElement>("[data-stage-timer]")?.dataset.running === "true",
      program: document.querySelector("[data-section-chip]") !== null,
    };
  });
}

/** What the control room shows of them: its switches, its stage section and its slide grid. */
async function roomShows(room: Page): Promise<Screens> {
  const stageSection = room.getByRole("region", { name: "Retour scène" });
  const pressed = async (name: string) =>
    (await room.getByRole("button", { name, exact: true }).getAttribute("aria-pressed")) === "true";
  const message = stageSection.locator("[data-stage-message] span");
  return {
    blackout: await pressed("Noir"),
    logo: await pressed("Logo"),
    message: (await message.count()) ? await message.innerText() : "",
    timerRunning: (await stageSection.getByRole("button", { name: "Pause" }).count()) > 0,
    program: (await room.locator('[data-slide-card][data-live="true"]').count()) > 0,
  };
}

async function newPage(browser: Browser, url: string, viewport = ROOM_VIEWPORT) {
  const context = await browser.newContext({ serviceWorkers: "block", viewport });
  const page = await context.newPage();
  await page.goto(url);
  return page;
}

async function openRoom(browser: Browser, server: RelayServer, beforeLoad?: (p: Page) => unknown) {
  const context = await browser.newContext({ serviceWorkers: "block", viewport: ROOM_VIEWPORT });
  const room = await context.newPage();
  await beforeLoad?.(room);
  await room.goto(server.base + "/");
  await expect(room.locator('[data-link="online"]')).toBeVisible(untilLoaded);
  return room;
}

/** Puts the first slide of a programme item on air from the room's editor. */
async function goLive(room: Page, title: string, slide = 0) {
  await room
    .locator("[data-programme-row]")
    .filter({ hasText: title })
    .first()
    .getByRole("button", { name: title })
    .click();
  await room.locator("[data-slide-card]").nth(slide).click();
  await expect(room.locator("[data-slide-card]").nth(slide)).toHaveAttribute("data-live", "true");
}

/** The room's link to the relay, which a test can cut (every attempt refused) and give back. */
async function cuttableLink(page: Page) {
  let cut = false;
  const live: WebSocketRoute[] = [];
  await page.routeWebSocket(/\/ws/, (ws) => {
    if (cut) return void ws.close();
    live.push(ws, ws.connectToServer());
  });
  return {
    async cut() {
      cut = true;
      for (const ws of live.splice(0)) await ws.close();
    },
    restore() {
      cut = false;
    },
  };
}

const noneChanged: Screens = {
  blackout: false,
  logo: false,
  message: "",
  timerRunning: false,
  program: true,
};

// The five commands the relay applies by itself while no control room is connected.
const fallbackCommands: { command: Command; changes: Partial<Screens> }[] = [
  { command: { type: "blackout" }, changes: { blackout: true } },
  { command: { type: "logo", on: true }, changes: { logo: true } },
  { command: { type: "stageMessage", message: "On termine" }, changes: { message: "On termine" } },
  { command: { type: "timer", action: "start" }, changes: { timerRunning: true } },
  { command: { type: "clear" }, changes: { program: false } },
];

for (const { command, changes } of fallbackCommands) {
  test(`a ${command.type} the relay applied while the control room was away stays on every screen`, async ({
    browser,
  }) => {
    const server = await relay();
    let link!: Awaited<ReturnType<typeof cuttableLink>>;
    const room = await openRoom(browser, server, async (p) => (link = await cuttableLink(p)));
    await goLive(room, "Tu es la lumière");
    const stage = await newPage(browser, server.base + "/output/stage");
    await expect.poll(() => stageShows(stage)).toEqual(noneChanged);
    const remote = await ScriptedClient.connect(server.base, "remote");

    await link.cut();
    await remote.waitFor((m) => m.type === "presence" && m.controlConnected === false);
    remote.command(command);
    const expected = { ...noneChanged, ...changes };
    await expect.poll(() => keptScreens(server)).toEqual(expected);

    link.restore();
    await expect(room.locator('[data-link="online"]')).toBeVisible({
      timeout: RECONNECT_TIMEOUT_MS,
    });
    // The room takes the relay's newer record as its own on its return.
    await expect.poll(() => roomShows(room)).toEqual(expected);
    expect(await keptScreens(server)).toEqual(expected);
    await expect.poll(() => stageShows(stage)).toEqual(expected);
    const fresh = await newPage(browser, server.base + "/output/stage");
    await expect.poll(() => stageShows(fresh)).toEqual(expected);
    await expect.poll(() => roomShows(room)).toEqual(expected);
    await remote.close();
  });
}

test("a second control room is told it is on standby and can take over", async ({ browser }) => {
  const server = await relay();
  const first = await openRoom(browser, server);
  const second = await openRoom(browser, server);
  const stage = await newPage(browser, server.base + "/output/stage");
  const standby = (room: Page) => room.getByRole("alert").filter({ hasText: "Une autre régie" });
  const current = stage.locator("[data-stage-current]");

  await expect(standby(second)).toContainText("Une autre régie pilote les écrans");
  await expect(standby(first)).toHaveCount(0);
  await goLive(first, "Tu es la lumière");
  await expect(current).toContainText("Au petit matin");
  // Commands reach the room on air only; the standby shows what it does.
  const remote = await ScriptedClient.connect(server.base, "remote");
  remote.command({ type: "stageMessage", message: "Pour la première" });
  await expect(first.locator("[data-stage-message]")).toContainText("Pour la première");
  await expect(second.locator("[data-stage-message]")).toContainText("Pour la première");
  await expect(current).toContainText("Au petit matin");

  await second.getByRole("button", { name: "Prendre la main" }).click();
  await expect(standby(second)).toHaveCount(0);
  await expect(standby(first)).toContainText("Une autre régie pilote les écrans");
  // The second room goes on from what was on air, and commands reach it.
  await second.getByRole("button", { name: "Noir", exact: true }).click();
  await expect(stage.getByText("NOIR", { exact: true })).toBeVisible();
  remote.command({ type: "stageMessage", message: "Pour la seconde" });
  await expect(second.locator("[data-stage-message]")).toContainText("Pour la seconde");
  await expect(stage.locator("[data-stage-message]")).toHaveText("Pour la seconde");
  await expect(current).toContainText("Au petit matin");
  await remote.close();
});

test("an external tool's passage is answered with the control room's message when not found", async ({
  browser,
}) => {
  const server = await relay();
  const room = await openRoom(browser, server);
  const show = (reference: string) =>
    fetch(`${server.base}/api/bible/show`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ reference }),
    });
  const missing = await show("Xyz 3:16");
  expect(missing.status).toBe(422);
  expect(await missing.json()).toMatchObject({
    ok: false,
    error: "Référence non reconnue : « Xyz 3:16 »",
  });
  const found = await show("Jn 3:16");
  expect(found.status).toBe(200);
  expect(await found.json()).toMatchObject({ ok: true, handledBy: "control" });
  await expect(room.getByRole("region", { name: "Direct : Programme" })).toContainText("Jean 3:16");
});

test("a bible command with version null shows the passage in the preferred version", async ({
  browser,
}) => {
  const server = await relay();
  await openRoom(browser, server);
  const remote = await ScriptedClient.connect(server.base, "remote");
  remote.command({ type: "bible", reference: "Jn 3:16", version: null });
  const shown = await remote.waitFor((m) => m.type === "state");
  expect(shown.state).toMatchObject({
    program: { kind: "scripture", text: { version: "LSG" } },
  });
  await remote.close();
});
