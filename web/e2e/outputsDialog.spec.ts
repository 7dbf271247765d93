// "Sorties": the addresses for streaming software open working output pages; copying puts the
// exact text on the clipboard.
import type { Page } from "@playwright/test";
import { amazingGrace, liveState } from "./outputsFixtures";
import { expect, keptState, openControlRoom, test } from "./controlRoomFixtures";
import { ScriptedClient } from "./scriptedClient";

const KINDS = ["stream", "lower-third", "chroma", "main", "stage"] as const;

async function openOutputsDialog(page: Page) {
  await page.getByRole("button", { name: "Sorties", exact: true }).click();
  const dialog = page.getByRole("dialog", {
    name: "Sorties pour OBS, vMix, Wirecast, Streamlabs…",
  });
  await expect(dialog).toBeVisible();
  return dialog;
}

const addressOf = (dialog: ReturnType<Page["getByRole"]>, kind: string) =>
  dialog.locator(`[data-output-kind="${kind}"] [data-copy-value]`);

test("each address of 'cet ordinateur' opens a working output page of its kind", async ({
  page,
  context,
  relay,
}) => {
  // The show on air comes from a scripted control room that joined first: the relay takes the
  // states of the first control room only.
  const control = await ScriptedClient.connect(relay.base, "control");
  control.publish(liveState({ program: amazingGrace, programAt: Date.now() }));
  await expect
    .poll(async () => ((await keptState(relay))?.program as { id?: string } | null)?.id)
    .toBe(amazingGrace.id);
  await openControlRoom(page, relay);
  const dialog = await openOutputsDialog(page);
  await expect(dialog.getByRole("button", { name: "cet ordinateur" })).toHaveAttribute(
    "aria-pressed",
    "true",
  );
  await expect(dialog.locator("[data-output-kind]")).toHaveCount(5);
  expect(
    await dialog
      .locator("[data-output-kind]")
      .evaluateAll((rows) => rows.map((r) => r.getAttribute("data-output-kind"))),
  ).toEqual([...KINDS]);

  for (const kind of KINDS) {
    const address = await addressOf(dialog, kind).textContent();
    expect(address).toBe(`http://127.0.0.1:${relay.port}/output/${kind}`);
    const output = await context.newPage();
    await output.goto(address!);
    await expect(output.getByText("Grâce infinie, ô quel beau son").first(), kind).toBeVisible();
    await output.close();
  }
  await control.close();
});

test("another computer's address changes every field and the API summary; IPv6 in brackets", async ({
  page,
  relay,
}) => {
  await page.route("**/api/info", (route) =>
    route.fulfill({ json: { port: relay.port, addresses: ["192.0.2.10", "fd00::10"] } }),
  );
  await openControlRoom(page, relay);
  const dialog = await openOutputsDialog(page);
  const other = dialog.getByRole("button", { name: `autre PC · [fd00::10]:${relay.port}` });
  await expect(
    dialog.getByRole("button", { name: `autre PC · 192.0.2.10:${relay.port}` }),
  ).toBeVisible();
  await other.click();
  await expect(other).toHaveAttribute("aria-pressed", "true");
  const base = `http://[fd00::10]:${relay.port}`;
  for (const kind of KINDS)
    await expect(addressOf(dialog, kind)).toHaveText(`${base}/output/${kind}`);
  const api = dialog.locator("[data-api-summary]");
  await expect(api).toContainText(`${base}/api/slide/next   /api/slide/prev   /api/slide/goto/2`);
  await expect(api).toContainText(
    `WebSocket : ws://[fd00::10]:${relay.port}/ws   ·   État : GET ${base}/api/state`,
  );

  // Closed and opened again, it starts on this computer.
  await page.keyboard.press("Escape");
  const again = await openOutputsDialog(page);
  await expect(again.getByRole("button", { name: "cet ordinateur" })).toHaveAttribute(
    "aria-pressed",
    "true",
  );
});

test("an /api/info that fails leaves only 'cet ordinateur'", async ({ page, relay }) => {
  await page.route("**/api/info", (route) => route.fulfill({ status: 500, body: "" }));
  await openControlRoom(page, relay);
  const dialog = await openOutputsDialog(page);
  await expect(
    dialog.getByRole("group", { name: "Logiciel de stream sur" }).getByRole("button"),
  ).toHaveCount(1);
});

for (const clipboard of [
  "the clipboard interface",
  "the copy command when the clipboard refuses",
]) {
  test(`"Copier" puts the exact address on the clipboard through ${clipboard}`, async ({
    page,
    context,
    relay,
  }) => {
    await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: relay.base });
    if (clipboard.startsWith("the copy command")) {
      await page.addInitScript(() => {
        navigator.clipboard.writeText = () =>
          Promise.reject(new DOMException("denied", "NotAllowedError"));
      });
    }
    await openControlRoom(page, relay);
    const dialog = await openOutputsDialog(page);
    const row = dialog.locator('[data-output-kind="lower-third"]');
    await row.getByRole("button", { name: "Copier" }).click();
    await expect(row.getByRole("button", { name: "Copié" })).toBeVisible();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(
      `http://127.0.0.1:${relay.port}/output/lower-third`,
    );
    // Back to "Copier" after a second and a half.
    await expect(row.getByRole("button", { name: "Copier" })).toBeVisible({ timeout: 3_000 });
  });
}
