// "Connecter un mobile": the QR code saved from the page decodes, with Debian's zbarimg, to exactly
// the link printed under it; the encoder loads only when the dialog opens.
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import type { Locator, Page } from "@playwright/test";
import { expect, openControlRoom, test } from "./controlRoomFixtures";
import { BUILD_MANIFEST } from "./relayServer";

async function openConnectDialog(page: Page): Promise<Locator> {
  await page.getByRole("button", { name: "Connecter un mobile" }).click();
  const dialog = page.getByRole("dialog", { name: "Connecter un mobile" });
  await expect(dialog).toBeVisible();
  return dialog;
}

/** Waits for the code of `link`, saves it as a PNG file and reads it back with zbarimg. */
async function decodeShownCode(dialog: Locator, link: string, file: string): Promise<string> {
  const image = dialog.locator("[data-qr-panel] img");
  await expect(image).toHaveAttribute("data-qr-link", link);
  await expect(image).toHaveAttribute("alt", `QR code ${link}`);
  const src = (await image.getAttribute("src"))!;
  expect(src.startsWith("data:image/png;base64,")).toBe(true);
  writeFileSync(file, Buffer.from(src.slice("data:image/png;base64,".length), "base64"));
  return execFileSync("zbarimg", ["--raw", "-q", file], {
    encoding: "utf8",
    stdio: ["ignore", "pipe", "ignore"],
  }).replace(/\n$/, "");
}

test("the code decodes to the printed link for each target and for a second network address", async ({
  page,
  relay,
}, testInfo) => {
  await page.route("**/api/info", (route) =>
    route.fulfill({ json: { port: relay.port, addresses: ["192.0.2.10", "[fd00::10]"] } }),
  );
  await openControlRoom(page, relay);
  const dialog = await openConnectDialog(page);
  const printed = dialog.locator("[data-printed-link]");
  const copied = dialog.locator("[data-copy-value]");
  const network = dialog.getByRole("combobox", { name: "Réseau" });
  await expect(network).toHaveValue("0");

  const cases = [
    { target: " Télécommande", address: 0, link: `http://192.0.2.10:${relay.port}/remote` },
    { target: " Retour scène", address: 0, link: `http://192.0.2.10:${relay.port}/output/stage` },
    { target: " Retour scène", address: 1, link: `http://[fd00::10]:${relay.port}/output/stage` },
    { target: " Télécommande", address: 1, link: `http://[fd00::10]:${relay.port}/remote` },
    { target: " Suivre les paroles", address: 0, link: `http://192.0.2.10:${relay.port}/follow` },
  ];
  for (const [i, { target, address, link }] of cases.entries()) {
    await dialog.getByRole("button", { name: target }).click();
    await network.selectOption(String(address));
    await expect(printed).toHaveText(link);
    await expect(copied).toHaveText(link);
    expect(await decodeShownCode(dialog, link, testInfo.outputPath(`code-${i}.png`))).toBe(link);
  }
  await expect(dialog.getByText(/imprimez ce QR Code sur la feuille de culte/)).toBeVisible();
  await page.screenshot({ path: testInfo.outputPath("follow-target.png") });
  await dialog.getByRole("button", { name: " Télécommande" }).click();
  await expect(
    dialog.getByText("Pilotez : suivant, précédent, noir, logo, message scène."),
  ).toBeVisible();
});

test("quick switches end on the code of the last link chosen", async ({
  page,
  relay,
}, testInfo) => {
  await page.route("**/api/info", (route) =>
    route.fulfill({ json: { port: relay.port, addresses: ["192.0.2.10", "192.0.2.11"] } }),
  );
  await openControlRoom(page, relay);
  const dialog = await openConnectDialog(page);
  const network = dialog.getByRole("combobox", { name: "Réseau" });
  for (let i = 0; i < 6; i++) {
    await dialog.getByRole("button", { name: i % 2 ? " Télécommande" : " Retour scène" }).click();
    await network.selectOption(String(i % 2));
  }
  const last = `http://192.0.2.11:${relay.port}/remote`;
  expect(await decodeShownCode(dialog, last, testInfo.outputPath("last.png"))).toBe(last);
  // Settled: no late encoding of an earlier link replaces it.
  await page.waitForTimeout(500);
  await expect(dialog.locator("[data-qr-panel] img")).toHaveAttribute("data-qr-link", last);
});

test("the image is 560 pixels wide, dark modules #0b0d12 on white with a one-module margin", async ({
  page,
  relay,
}) => {
  await page.route("**/api/info", (route) =>
    route.fulfill({ json: { port: relay.port, addresses: ["192.0.2.10"] } }),
  );
  await openControlRoom(page, relay);
  const dialog = await openConnectDialog(page);
  const image = dialog.locator("[data-qr-panel] img");
  await expect(image).toBeVisible();
  // No "Réseau" list for a single address.
  await expect(dialog.getByRole("combobox", { name: "Réseau" })).toHaveCount(0);
  const pixels = await image.evaluate(async (img: HTMLImageElement) => {
    await img.decode();
    const canvas = document.createElement("canvas");
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    const context = canvas.getContext("2d")!;
    context.drawImage(img, 0, 0);
    const colours = new Set<string>();
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 0; i < data.length; i += 4) {
      colours.add(
        "#" +
          [data[i], data[i + 1], data[i + 2]].map((v) => v.toString(16).padStart(2, "0")).join(""),
      );
    }
    // The first dark pixel along the diagonal: where the finder pattern starts after the margin.
    let firstDark = -1;
    for (let d = 0; d < canvas.width && firstDark < 0; d++) {
      if (context.getImageData(d, d, 1, 1).data[0] < 128) firstDark = d;
    }
    return {
      width: img.naturalWidth,
      height: img.naturalHeight,
      colours: [...colours].sort(),
      firstDark,
    };
  });
  expect(pixels.width).toBe(560);
  expect(pixels.height).toBe(560);
  expect(pixels.colours).toEqual(["#0b0d12", "#ffffff"]);
  // A version-3 symbol (29 modules) plus two margin modules fills 560 px: about 18 px a module.
  expect(pixels.firstDark).toBeGreaterThan(10);
  expect(pixels.firstDark).toBeLessThan(25);
});

test("the QR encoder is loaded when the dialog opens, not with the control room", async ({
  page,
  relay,
}) => {
  const manifest = JSON.parse(readFileSync(BUILD_MANIFEST, "utf8")) as Record<
    string,
    { file: string }
  >;
  const encoderChunk = manifest["node_modules/qrcode/lib/browser.js"].file;
  await page.route("**/api/info", (route) =>
    route.fulfill({ json: { port: relay.port, addresses: ["192.0.2.10"] } }),
  );
  const requested: string[] = [];
  page.on("request", (request) => requested.push(new URL(request.url()).pathname));
  await openControlRoom(page, relay);
  await page.waitForLoadState("networkidle");
  expect(requested).not.toContain(`/${encoderChunk}`);
  const dialog = await openConnectDialog(page);
  await expect(dialog.locator("[data-qr-panel] img")).toBeVisible();
  expect(requested).toContain(`/${encoderChunk}`);
});

test("with no network address: the panel says the relay is unreachable, with the warning", async ({
  page,
  relay,
}) => {
  // The relay listens on the loopback address only, so it offers phones no address.
  await openControlRoom(page, relay);
  const dialog = await openConnectDialog(page);
  await expect(dialog.locator("[data-qr-panel]")).toHaveText("Serveur local injoignable");
  await expect(dialog.getByRole("alert")).toHaveText(
    "Aucune adresse réseau trouvée : vérifiez que cet ordinateur est connecté au Wi-Fi ou au réseau local et que le serveur TaveluneLive tourne.",
  );
  await expect(dialog.locator("[data-copy-field]")).toHaveCount(0);
  await expect(dialog.locator("[data-printed-link]")).toHaveCount(0);
});
