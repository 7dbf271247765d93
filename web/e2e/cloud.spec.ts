// The cloud mode end to end, against `tavelunelive-server --cloud`: a room created from the cloud
// home, its control room, output and remote links in other browser contexts (so that what they
// show came through the relay), key rotation, and the rooms this browser remembers.
import { expect, test, type Browser, type BrowserContext, type Page } from "@playwright/test";
import {
  expectOnAir,
  FIXTURES,
  programmeRow,
  recordToasts,
  ROOM_VIEWPORT,
  slideCards,
  toasts,
} from "./controlRoomFixtures";
import { untilLoaded } from "./pageLoad";
import { waitForOfflineWorker } from "./offlineWorker";
import { startRelay, type RelayServer } from "./relayServer";

const PNG = `${FIXTURES}vitrail.png`;

type Keys = { control?: string; remote?: string; view?: string };
type Created = { id: string; control: string };

let relay: RelayServer;
let contexts: BrowserContext[] = [];
test.beforeEach(async () => {
  relay = await startRelay({ extraArgs: ["--cloud"] });
});
test.afterEach(async () => {
  await Promise.all(contexts.map((c) => c.close()));
  contexts = [];
  await relay.stop();
});
test.use({ serviceWorkers: "block", viewport: ROOM_VIEWPORT });

async function pageInNewContext(browser: Browser, viewport = ROOM_VIEWPORT): Promise<Page> {
  const context = await browser.newContext({ serviceWorkers: "block", viewport });
  contexts.push(context);
  return context.newPage();
}

/** The room's projection output, opened with `viewKey` in a browser of its own. */
async function openProjection(browser: Browser, roomId: string, viewKey: string): Promise<Page> {
  const output = await pageInNewContext(browser);
  await output.goto(`${relay.base}/r/${roomId}/output/main#k=${viewKey}`);
  return output;
}

/** Creates a room from the cloud home and waits for its control room. */
async function createFromHome(page: Page, name: string): Promise<Created> {
  await page.goto(relay.base + "/");
  await expect(page.getByRole("heading", { name: "Créez l'espace de votre église" })).toBeVisible(
    untilLoaded,
  );
  await page.getByLabel("Nom de l'église ou de l'événement").fill(name);
  await page.getByRole("button", { name: "Créer mon espace" }).click();
  await page.waitForURL(/\/r\/[a-z0-9]{12}\/#k=c_/);
  await expect(page.getByRole("region", { name: "Programme", exact: true })).toBeVisible(
    untilLoaded,
  );
  const [, id, control] = /\/r\/([a-z0-9]{12})\/#k=(c_[\w-]+)/.exec(page.url())!;
  return { id, control };
}

function savedRooms(page: Page): Promise<{ id: string; name: string; keys: Keys }[]> {
  return page.evaluate(() => JSON.parse(localStorage.getItem("tavelunelive.rooms") ?? "[]"));
}

/** The keys the control room saved once it read the room's information. */
async function derivedKeys(page: Page, id: string): Promise<Required<Keys>> {
  await expect
    .poll(async () => (await savedRooms(page)).find((r) => r.id === id)?.keys.view)
    .toMatch(/^v_/);
  return (await savedRooms(page)).find((r) => r.id === id)!.keys as Required<Keys>;
}

async function selectItem(room: Page, title: string) {
  await programmeRow(room, title).first().getByRole("button", { name: title }).click();
}

test("a room created from the cloud home opens its control room, and its view link follows it from another browser", async ({
  page,
  browser,
}) => {
  const room = await createFromHome(page, "  Église de la Grâce ");
  const keys = await derivedKeys(page, room.id);
  expect(keys.control).toBe(room.control);
  expect(keys.remote).toMatch(/^r_[\w-]{32}$/);
  expect((await savedRooms(page))[0].name).toBe("Église de la Grâce");

  const output = await openProjection(browser, room.id, keys.view);
  await expect(output).toHaveTitle("TaveluneLive — main");
  await selectItem(page, "Tu es la lumière");
  await slideCards(page).nth(0).click();
  await expectOnAir(output, "Au petit matin");
  await page.keyboard.press("ArrowRight");
  await expectOnAir(output, "Et mon cœur se lève");
  // The view key keeps to its room: another room's output shows nothing of this one.
  expect(output.url()).not.toContain(room.control);
});

test("a remote link drives the slides from another browser", async ({ page, browser }) => {
  const room = await createFromHome(page, "Culte");
  const keys = await derivedKeys(page, room.id);
  await selectItem(page, "Tu es la lumière");
  await slideCards(page).nth(0).click();

  const phone = await pageInNewContext(browser, { width: 390, height: 844 });
  await phone.goto(`${relay.base}/r/${room.id}/remote#k=${keys.remote}`);
  await expect(phone.getByTestId("connection")).toHaveAttribute("data-tone", "green", untilLoaded);
  await phone.getByRole("button", { name: "Suivant", exact: true }).click();
  await expect(slideCards(page).nth(1)).toHaveAttribute("data-live", "true");
  await phone.getByRole("button", { name: "Précédent", exact: true }).click();
  await expect(slideCards(page).nth(0)).toHaveAttribute("data-live", "true");
  // The remote's stage link stays in the room, on a key that reads it.
  await phone.getByRole("tab", { name: "Régie scène" }).click();
  await expect(phone.getByRole("link", { name: /Ouvrir le retour scène/ })).toHaveAttribute(
    "href",
    `/r/${room.id}/output/stage#k=${keys.remote}`,
  );
});

async function openCloudSpace(room: Page) {
  await room.getByRole("button", { name: "Réglages" }).click();
  const panel = room.getByRole("region", { name: "Espace cloud" });
  await expect(panel).toBeVisible();
  return panel;
}

test("keys changed in the cloud space: the old output link shows the denial page, the new links work", async ({
  page,
  browser,
}) => {
  await recordToasts(page);
  const room = await createFromHome(page, "Culte");
  const before = await derivedKeys(page, room.id);
  const old = await openProjection(browser, room.id, before.view);
  await selectItem(page, "Tu es la lumière");
  await slideCards(page).nth(0).click();
  await expectOnAir(old, "Au petit matin");

  const panel = await openCloudSpace(page);
  await expect(panel).toContainText(room.id);
  await expect(panel.locator("[data-copy-value]")).toHaveText(
    `${relay.base}/r/${room.id}/#k=${room.control}`,
  );
  const rotate = panel.getByRole("button", { name: "Changer les clés (télécommande et sorties)" });
  // Declined: nothing changes.
  page.once("dialog", (dialog) => void dialog.dismiss());
  await rotate.click();
  await page.waitForTimeout(300);
  expect((await derivedKeys(page, room.id)).view).toBe(before.view);
  await expect(old.locator("[data-denied]")).toHaveCount(0);

  let question = "";
  page.once("dialog", (dialog) => {
    question = dialog.message();
    void dialog.accept();
  });
  await rotate.click();
  await expect
    .poll(() => toasts(page))
    .toContain("Nouvelles clés : recopiez les liens des sorties et rescannez le QR Code");
  expect(question).toBe(
    "Changer les clés de télécommande et de sortie ? Tous les téléphones et toutes les sorties (OBS, projecteur) devront être reconnectés avec les nouveaux liens.",
  );
  const after = await derivedKeys(page, room.id);
  expect(after.view).not.toBe(before.view);
  expect(after.remote).not.toBe(before.remote);
  expect(after.control).toBe(room.control);
  await expect(old.getByRole("heading", { name: "Lien de sortie invalide" })).toBeVisible();
  // Opened again with the old key: refused at once.
  await old.reload();
  await expect(old.getByRole("heading", { name: "Lien de sortie invalide" })).toBeVisible();

  // The links the room hands out now carry the new keys, and they work.
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Sorties", exact: true }).click();
  const link = page.locator('[data-output-kind="main"] [data-copy-value]');
  await expect(link).toHaveText(`${relay.base}/r/${room.id}/output/main#k=${after.view}`);
  const fresh = await openProjection(browser, room.id, after.view);
  await expectOnAir(fresh, "Au petit matin");
});

test("renaming in the cloud space saves the service's form of the name", async ({ page }) => {
  await recordToasts(page);
  const room = await createFromHome(page, "Culte");
  await derivedKeys(page, room.id);
  const panel = await openCloudSpace(page);
  const box = panel.getByRole("textbox", { name: "Nom de l'espace" });
  await expect(box).toHaveValue("Culte");
  await box.fill("  Paroisse Saint-Jean  ");
  await panel.getByRole("button", { name: "Renommer" }).click();
  await expect.poll(() => toasts(page)).toContain("Nom de l'espace enregistré");
  expect((await savedRooms(page)).find((r) => r.id === room.id)?.name).toBe("Paroisse Saint-Jean");
  const info = await page.request.get(`${relay.base}/api/r/${room.id}/info`, {
    headers: { authorization: `Bearer ${room.control}` },
  });
  expect((await info.json()).name).toBe("Paroisse Saint-Jean");
  await page.screenshot({ path: test.info().outputPath("cloud-space-panel.png") });

  // The service refuses a blank name: a warning, and the saved name stays.
  await box.fill("   ");
  await panel.getByRole("button", { name: "Renommer" }).click();
  await expect.poll(() => toasts(page)).toContain("Enregistrement impossible");
  expect((await savedRooms(page)).find((r) => r.id === room.id)?.name).toBe("Paroisse Saint-Jean");
  await page.goto(relay.base + "/");
  await expect(page.getByRole("link", { name: /Paroisse Saint-Jean/ })).toBeVisible(untilLoaded);
});

test("a picture uploaded in the room is stored by the room and shown by its output", async ({
  page,
  browser,
}) => {
  const room = await createFromHome(page, "Culte");
  const keys = await derivedKeys(page, room.id);
  const output = await openProjection(browser, room.id, keys.view);
  await page.getByRole("button", { name: "Fonds & médias" }).click();
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Importer", exact: true }).click();
  await (await chooser).setFiles(PNG);
  const card = page.locator('[data-background-card="vitrail.png"]');
  await card.locator("button[aria-pressed]").click();
  const image = output.locator("[data-stage] img");
  await expect(image).toHaveAttribute(
    "src",
    new RegExp(`^${relay.base}/media/${room.id}/[0-9a-f]{32}\\.png$`),
  );
  await expect.poll(() => image.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(480);
});

test("the outputs and phone dialogs hand out room links with their keys and the cloud wording", async ({
  page,
}) => {
  const room = await createFromHome(page, "Culte");
  const keys = await derivedKeys(page, room.id);
  await page.getByRole("button", { name: "Sorties", exact: true }).click();
  const outputs = page.getByRole("dialog", {
    name: "Sorties pour OBS, vMix, Wirecast, Streamlabs…",
  });
  await expect(
    outputs.getByText(
      "Ces liens fonctionnent depuis n'importe quel ordinateur connecté à Internet. Ils ne permettent que d'afficher (clé de lecture seule).",
    ),
  ).toBeVisible();
  await expect(outputs.getByRole("button", { name: "cet ordinateur" })).toHaveCount(0);
  for (const kind of ["stream", "lower-third", "chroma", "main", "stage"]) {
    await expect(outputs.locator(`[data-output-kind="${kind}"] [data-copy-value]`)).toHaveText(
      `${relay.base}/r/${room.id}/output/${kind}#k=${keys.view}`,
    );
  }
  const api = outputs.locator("[data-api-summary]");
  await expect(api).toContainText(`${relay.base}/api/r/${room.id}/slide/next`);
  await expect(api).toContainText(`Clé télécommande : ${keys.remote}`);
  await page.screenshot({ path: test.info().outputPath("cloud-outputs-dialog.png") });
  await page.keyboard.press("Escape");

  await page.getByRole("button", { name: "Connecter un mobile" }).click();
  const connect = page.getByRole("dialog", { name: "Connecter un mobile" });
  await expect(
    connect.getByText("Zéro configuration : on scanne, c'est prêt, depuis n'importe où."),
  ).toBeVisible();
  await expect(connect.locator("strong")).toHaveText("n'importe quel réseau");
  await expect(connect.getByLabel("Réseau")).toHaveCount(0);
  await expect(connect.locator("[data-qr-panel] img")).toHaveAttribute(
    "data-qr-link",
    `${relay.base}/r/${room.id}/remote#k=${keys.remote}`,
  );
  await connect.getByRole("button", { name: " Retour scène" }).click();
  await expect(connect.locator("[data-qr-panel] img")).toHaveAttribute(
    "data-qr-link",
    `${relay.base}/r/${room.id}/output/stage#k=${keys.view}`,
  );
  await expect(
    connect.getByText(
      "Ce lien donne le droit de piloter la projection : ne le partagez qu'avec votre équipe. Réglages › Changer les clés le révoque.",
    ),
  ).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("cloud-connect-dialog.png") });
});

test("the rooms of this browser are listed; forgetting one asks first", async ({ page }) => {
  const first = await createFromHome(page, "   ");
  const second = await createFromHome(page, "Chapelle");
  await page.goto(relay.base + "/");
  const list = page.getByRole("list").filter({ hasText: first.id });
  await expect(list.getByRole("link")).toHaveCount(2, untilLoaded);
  // Newest first; a blank name made a room called "Mon église".
  await expect(list.getByRole("link").nth(0)).toContainText("Chapelle");
  await expect(list.getByRole("link").nth(1)).toContainText("Mon église");
  await expect(list.getByRole("link").nth(0)).toHaveAttribute(
    "href",
    `/r/${second.id}/#k=${second.control}`,
  );

  let question = "";
  page.once("dialog", (dialog) => {
    question = dialog.message();
    void dialog.dismiss();
  });
  await page.getByRole("button", { name: "Oublier Chapelle" }).click();
  expect(question).toBe(
    "Retirer cet espace de ce navigateur ? Sans le lien de régie, vous ne pourrez plus l'ouvrir.",
  );
  await expect(list.getByRole("link")).toHaveCount(2);

  page.once("dialog", (dialog) => void dialog.accept());
  await page.getByRole("button", { name: "Oublier Chapelle" }).click();
  await expect(list.getByRole("link")).toHaveCount(1);
  expect((await savedRooms(page)).map((r) => r.id)).toEqual([first.id]);
  // Only this browser forgot it: the room itself is still there.
  await page.goto(`${relay.base}/r/${second.id}/#k=${second.control}`);
  await expect(page.getByRole("region", { name: "Programme", exact: true })).toBeVisible(
    untilLoaded,
  );
});

test("a room link without its control key shows the denied home, creation form and list below", async ({
  page,
  browser,
}) => {
  const room = await createFromHome(page, "Culte");
  const keys = await derivedKeys(page, room.id);
  const visitor = await pageInNewContext(browser);
  for (const link of [`/r/${room.id}/`, `/r/${room.id}/#k=${keys.remote}`]) {
    await visitor.goto(relay.base + link);
    await expect(visitor.getByRole("alert")).toHaveText(
      `Ce lien n'ouvre pas la régie de l'espace ${room.id} : c'est un lien de télécommande ou de sortie, ou bien il est incomplet. Demandez le lien de régie à la personne qui a créé l'espace.`,
      untilLoaded,
    );
    await expect(visitor.getByRole("button", { name: "Créer mon espace" })).toBeVisible();
  }
  // The control room's own browser, opening the view link, still lists its room under the banner.
  await page.goto(relay.base + "/");
  await page.goto(`${relay.base}/r/${room.id}/#k=${keys.view}`);
  await expect(page.getByRole("alert")).toBeVisible(untilLoaded);
  await expect(page.getByRole("link", { name: /Culte/ })).toBeVisible();
});

test("a refused creation says why under the field and the button works again", async ({ page }) => {
  for (let i = 0; i < 10; i++) {
    const res = await page.request.post(relay.base + "/api/rooms", { data: { name: `R${i}` } });
    expect(res.status()).toBe(200);
  }
  await page.goto(relay.base + "/");
  await page.getByLabel("Nom de l'église ou de l'événement").fill("Une de trop");
  await page.getByRole("button", { name: "Créer mon espace" }).click();
  await expect(
    page.getByText("Trop d'espaces créés depuis cette connexion : réessayez dans une heure."),
  ).toBeVisible();
  await expect(page.getByRole("button", { name: "Créer mon espace" })).toBeEnabled();
  expect(new URL(page.url()).pathname).toBe("/");
});

test.describe("with the offline worker", () => {
  test.use({ serviceWorkers: "allow" });

  test("a room page reloaded offline is still in cloud mode, in its room", async ({
    page,
    context,
  }) => {
    const room = await createFromHome(page, "Culte");
    await waitForOfflineWorker(page);
    await context.setOffline(true);
    // The worker answers with the entry document it cached, which must carry the marker: without
    // it the room path would open a local control room.
    await page.goto(`${relay.base}/r/${room.id}/output/main`);
    await expect(page).toHaveTitle("TaveluneLive — main", untilLoaded);
    expect(
      await page.evaluate(() =>
        document.querySelector('meta[name="tavelunelive-mode"]')?.getAttribute("content"),
      ),
    ).toBe("cloud");
    await page.goto(relay.base + "/");
    await expect(page.getByRole("heading", { name: "Créez l'espace de votre église" })).toBeVisible(
      untilLoaded,
    );
    await context.setOffline(false);
  });
});

for (const size of [
  { width: 1366, height: 768 },
  { width: 1920, height: 1080 },
]) {
  test(`the cloud home at ${size.width} × ${size.height} (screenshots for review)`, async ({
    page,
  }, info) => {
    await page.setViewportSize(size);
    await createFromHome(page, "Église de la Grâce");
    await page.goto(relay.base + "/");
    await expect(page.getByRole("link", { name: /Église de la Grâce/ })).toBeVisible(untilLoaded);
    await expect(page.locator("form")).toHaveCSS("opacity", "1");
    await page.screenshot({
      path: info.outputPath(`cloud-home-${size.width}.png`),
      fullPage: true,
    });
    await page.goto(relay.base + "/r/abcdefghij12/");
    await expect(page.getByRole("alert")).toBeVisible();
    await expect(page.locator("form")).toHaveCSS("opacity", "1");
    await page.screenshot({ path: info.outputPath(`cloud-denied-${size.width}.png`) });
    // Nothing spills sideways.
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(
      size.width,
    );
  });
}
