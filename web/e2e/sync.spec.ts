// The sync layer between real pages of Chromium and the real relay server. Harness pages run the
// real sync modules (see harness/harnessPage.ts); pages of one context share a broadcast channel.
import type { BrowserContext, Page } from "@playwright/test";
import { expect, test, view, type HarnessRole, type OpenHarness } from "./harness/fixtures";
import { startRelay, type RelayServer } from "./relayServer";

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
