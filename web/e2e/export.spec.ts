// Publish and export in Chromium: the dialog's downloads as an operator gets them, the slideshow
// opened from a file, and verse cards drawn by the real canvas.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { strFromU8, unzipSync } from "fflate";
import { expect, test, type Page } from "@playwright/test";
import { slideshowHtml } from "../control/export/slideshowHtml";
import type { VerseCardOptions } from "../control/export/drawVerseCard";
import { verseCardFormats } from "../control/export/verseCardFormats";
import { demoPassages } from "../control/bible/demoVerses";
import { HARNESS_PATH, serveHarness, type HarnessServer } from "./harness/buildHarness";
import { untilLoaded } from "./pageLoad";
import { startRelay } from "./relayServer";
import { buildExportHarness } from "./exportHarness/buildExportHarness";
import { hostile, scripture, song } from "./exportHarness/exportProgramme";

let outDir: string;
let served: HarnessServer;
const files = mkdtempSync(join(tmpdir(), "tavelune-export-e2e-"));
test.beforeAll(async () => {
  outDir = await buildExportHarness();
  served = await serveHarness(outDir);
});
test.afterAll(async () => {
  await served.close();
  rmSync(outDir, { recursive: true, force: true });
  rmSync(files, { recursive: true, force: true });
});

const openHarness = async (page: Page) => {
  await page.goto(`${served.origin}${HARNESS_PATH}index.html`);
  await page.waitForFunction(() => typeof window.openExport === "function");
};

/** Width and height of a PNG or baseline/progressive JPEG file. */
function imageSize(bytes: Buffer): { width: number; height: number } {
  if (bytes.readUInt32BE(0) === 0x89504e47) {
    return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
  }
  let at = 2;
  while (at < bytes.length) {
    const marker = bytes.readUInt16BE(at);
    if (marker === 0xffc0 || marker === 0xffc2) {
      return { height: bytes.readUInt16BE(at + 5), width: bytes.readUInt16BE(at + 7) };
    }
    at += 2 + bytes.readUInt16BE(at + 2);
  }
  throw new Error("not an image");
}

async function download(page: Page, click: () => Promise<void>) {
  const [file] = await Promise.all([page.waitForEvent("download"), click()]);
  const path = join(files, file.suggestedFilename());
  await file.saveAs(path);
  return { name: file.suggestedFilename(), bytes: readFileSync(path), path };
}

test("the room's first load fetches neither the export dialog nor the PDF writer", async ({
  page,
}) => {
  const relay = await startRelay();
  try {
    const scripts: string[] = [];
    page.on("request", (r) => {
      if (r.resourceType() === "script") scripts.push(new URL(r.url()).pathname);
    });
    await page.goto(relay.base + "/");
    await expect(page.getByRole("button", { name: "Réglages" })).toBeVisible(untilLoaded);
    expect(scripts.some((s) => s.includes("ControlRoomPage"))).toBe(true);
    expect(
      scripts.filter((s) => /ExportDialog|programmePdf|DejaVu|html2canvas|purify/.test(s)),
    ).toEqual([]);
  } finally {
    await relay.stop();
  }
});

test.describe("the slideshow opened from a file", () => {
  test("steps with keys and clicks, stops at both ends, shows hostile text as text", async ({
    page,
  }) => {
    const path = join(files, "diaporama.html");
    writeFileSync(
      path,
      slideshowHtml({
        title: hostile.title,
        slides: [...hostile.slides, ...song.slides, ...scripture.slides],
      }),
    );
    const dialogs: string[] = [];
    page.on("dialog", (d) => {
      dialogs.push(d.message());
      void d.dismiss();
    });
    await page.goto(`file://${path}`);
    const counter = page.locator("#n");
    const shown = page.locator("section.on");
    await expect(counter).toHaveText("1/7");
    await expect(page).toHaveTitle("Annonces <script>alert(1)</script> — TaveluneLive");
    await expect(shown.locator("h2")).toHaveText("<script>alert(1)</script>");
    await expect(shown.locator(".l > div").first()).toHaveText('" onload="alert(3)');
    await expect(shown).toHaveAttribute("data-label", '" onload="alert(2)');
    await expect(page.locator("section")).toHaveCount(7);
    await expect(page.locator("section:visible")).toHaveCount(1);

    for (const [key, expected] of [
      ["ArrowLeft", "1/7"], // clamped at the start
      ["PageUp", "1/7"],
      ["ArrowRight", "2/7"],
      [" ", "3/7"],
      ["PageDown", "4/7"],
      ["ArrowLeft", "3/7"],
      ["PageUp", "2/7"],
    ] as const) {
      await page.keyboard.press(key === " " ? "Space" : key);
      await expect(counter).toHaveText(expected);
    }
    await expect(shown).toHaveAttribute("data-label", "Cette semaine");
    for (const expected of ["3/7", "4/7", "5/7", "6/7", "7/7", "7/7", "7/7"]) {
      await page.mouse.click(400, 300);
      await expect(counter).toHaveText(expected);
    }
    await page.keyboard.press("ArrowRight");
    await expect(counter).toHaveText("7/7");
    await expect(shown.locator(".v")).toContainText("Dieu, en effet");
    await expect(shown.locator(".r").first()).toHaveText("LSGJean 3:17");
    await expect(shown.locator(".v2")).toContainText("For God sent not his Son");
    await expect(page.locator("footer")).toHaveText(`${hostile.title} · 7/7 · ← → pour naviguer`);
    expect(dialogs).toEqual([]);
    expect(await page.evaluate(() => document.querySelectorAll("script").length)).toBe(1);
  });
});

const card = (
  format: VerseCardOptions["format"],
  rest: Partial<VerseCardOptions> = {},
): VerseCardOptions => ({
  format,
  themeId: "aurora",
  primary: scripture.slides[0].text,
  brand: "Église de la Grâce",
  ...rest,
});

test.describe("verse cards", () => {
  test("PNG and JPEG of each format have the format's pixel size", async ({ page }) => {
    await openHarness(page);
    for (const format of verseCardFormats) {
      for (const type of ["png", "jpeg"] as const) {
        const size = await page.evaluate(([o, t]) => window.cardImageSize(o, t), [
          card(format.key),
          type,
        ] as const);
        expect(size).toEqual({ type: `image/${type}`, width: format.width, height: format.height });
      }
    }
  });

  test("the latest drawing wins when an earlier one is still waiting for its fonts", async ({
    page,
  }) => {
    await openHarness(page);
    const size = await page.evaluate(
      async ([slow, fast]) => {
        const canvas = document.createElement("canvas");
        const load = document.fonts.load.bind(document.fonts);
        let calls = 0;
        document.fonts.load = (font, text) => {
          calls += 1;
          // The first drawing's fonts arrive late.
          return calls <= 3
            ? new Promise((r) => setTimeout(() => r(load(font, text)), 300))
            : load(font, text);
        };
        const first = window.drawCard(canvas, slow);
        await window.drawCard(canvas, fast);
        await first;
        return [canvas.width, canvas.height];
      },
      [card("story"), card("landscape")] as const,
    );
    expect(size).toEqual([1920, 1080]);
  });

  test("keeps every text of a card inside its image, for the longest verse of the demo set", async ({
    page,
  }, info) => {
    await openHarness(page);
    const verses = demoPassages.flatMap((p) =>
      p.lsg.map((lsg, i) => ({
        lsg,
        kjv: p.kjv[i],
        ref: `${p.bookId} ${p.chapter}:${p.firstVerse + i}`,
      })),
    );
    const longest = verses.reduce((a, b) => (b.lsg.length > a.lsg.length ? b : a));
    for (const format of verseCardFormats) {
      for (const bilingual of [false, true]) {
        const options = card(format.key, {
          primary: { lines: [longest.lsg], reference: longest.ref, version: "LSG" },
          ...(bilingual ? { secondary: { lines: [longest.kjv], version: "KJV" } } : {}),
        });
        const drawn = await page.evaluate(async (o) => {
          // Every text the card draws, with the box its glyphs cover.
          const proto = CanvasRenderingContext2D.prototype;
          const fillText = proto.fillText;
          const boxes: {
            text: string;
            left: number;
            right: number;
            top: number;
            bottom: number;
          }[] = [];
          proto.fillText = function (this: CanvasRenderingContext2D, text, x, y, maxWidth) {
            const m = this.measureText(text);
            boxes.push({
              text,
              left: x - m.actualBoundingBoxLeft,
              right: x + m.actualBoundingBoxRight,
              top: y - m.actualBoundingBoxAscent,
              bottom: y + m.actualBoundingBoxDescent,
            });
            fillText.call(this, text, x, y, maxWidth);
          };
          const canvas = document.createElement("canvas");
          try {
            await window.drawCard(canvas, o);
          } finally {
            proto.fillText = fillText;
          }
          return { boxes, png: canvas.toDataURL("image/png") };
        }, options);
        const name = `${format.key}${bilingual ? "-bilingual" : ""}`;
        writeFileSync(
          info.outputPath(`longest-${name}.png`),
          Buffer.from(drawn.png.split(",")[1], "base64"),
        );
        expect(drawn.boxes.map((b) => b.text)).toContain("“");
        for (const box of drawn.boxes) {
          const where = `${name}: "${box.text}"`;
          expect(box.left, where).toBeGreaterThanOrEqual(0);
          expect(box.top, where).toBeGreaterThanOrEqual(0);
          expect(box.right, where).toBeLessThanOrEqual(format.width);
          expect(box.bottom, where).toBeLessThanOrEqual(format.height);
        }
      }
    }
  });

  test("cards to look at: a long story card, a bilingual square, a landscape without reference", async ({
    page,
  }, info) => {
    await openHarness(page);
    const long = scripture.slides
      .map((s) => s.text.lines[0])
      .join(" ")
      .repeat(3);
    const cases: [string, VerseCardOptions][] = [
      [
        "story-long",
        card("story", {
          primary: { lines: [long], reference: "Jean 3:16-17", version: "LSG" },
          themeId: "ocean",
        }),
      ],
      [
        "square-bilingual",
        card("square", { secondary: scripture.slides[0].secondary, themeId: "dawn" }),
      ],
      [
        "landscape-no-reference",
        card("landscape", {
          primary: { lines: ["Cœur, « Seigneur », l’Éternel — Noël."] },
          brand: "",
        }),
      ],
    ];
    for (const [name, options] of cases) {
      const png = await page.evaluate(async (o) => {
        const canvas = document.createElement("canvas");
        await window.drawCard(canvas, o);
        return canvas.toDataURL("image/png");
      }, options);
      writeFileSync(info.outputPath(`${name}.png`), Buffer.from(png.split(",")[1], "base64"));
    }
  });
});

test.describe("the export dialog", () => {
  test("downloads the programme as PDF and Markdown, and a song as slideshow and item file", async ({
    page,
  }) => {
    await openHarness(page);
    await page.evaluate(() => window.openExport({ itemId: "song" }));
    const dialog = page.getByRole("dialog", { name: "Publier & exporter" });
    await expect(dialog).toContainText("À toi la gloire, ô Ressuscité !");
    await expect(dialog.getByRole("tab")).toHaveText([
      "PDF",
      "Markdown / texte",
      "Diaporama HTML",
      "OpenLyrics",
      "JSON",
    ]);

    const itemPdf = await download(page, () =>
      dialog.getByRole("button", { name: "« À toi la gloire, ô Ressuscité ! »" }).click(),
    );
    expect(itemPdf.name).toBe("a-toi-la-gloire-o-ressuscite.pdf");
    const programmePdf = await download(page, () =>
      dialog.getByRole("button", { name: "Tout le programme (4 éléments)" }).click(),
    );
    expect(programmePdf.name).toBe("culte-du-dimanche.pdf");
    const text = execFileSync("pdftotext", ["-enc", "UTF-8", programmePdf.path, "-"], {
      encoding: "utf8",
    });
    expect(text).toContain("Culte du dimanche");
    expect(text).toContain("Mon cœur chante « Seigneur » — Noël !");
    expect(text).toContain("Annonces <script>alert(1)</script>");

    await dialog.getByRole("tab", { name: "Markdown / texte" }).click();
    const area = dialog.getByRole("textbox", { name: "Markdown" });
    await expect(area).toHaveValue(
      /^# À toi la gloire, ô Ressuscité !\n\n\*\*Couplet 1\*\*\n\nÀ toi la gloire/,
    );
    await dialog.getByRole("button", { name: "Tout le programme" }).click();
    await expect(area).toHaveValue(/^# Culte du dimanche\n\n## Le culte commence dans 5 min\n/);
    const md = await download(page, () =>
      dialog.getByRole("button", { name: "Télécharger" }).click(),
    );
    expect(md.name).toBe("culte-du-dimanche.md");
    expect(md.bytes.toString("utf8")).toBe(await area.inputValue());
    await dialog.getByRole("button", { name: "Cet élément" }).click();
    expect(
      (await download(page, () => dialog.getByRole("button", { name: "Télécharger" }).click()))
        .name,
    ).toBe("a-toi-la-gloire-o-ressuscite.md");

    await dialog.getByRole("tab", { name: "Diaporama HTML" }).click();
    const html = await download(page, () =>
      dialog.getByRole("button", { name: "Télécharger le diaporama" }).click(),
    );
    expect(html.name).toBe("a-toi-la-gloire-o-ressuscite.html");
    expect(html.bytes.toString("utf8")).toContain(
      '<div dir="auto">Mon cœur chante « Seigneur » — Noël !</div>',
    );

    await dialog.getByRole("tab", { name: "OpenLyrics" }).click();
    const xml = await download(page, () =>
      dialog.getByRole("button", { name: "Ce chant (.xml)" }).click(),
    );
    expect(xml.name).toBe("a-toi-la-gloire-o-ressuscite.xml");
    expect(xml.bytes.toString("utf8")).toContain("<title>À toi la gloire, ô Ressuscité !</title>");
    const zip = await download(page, () =>
      dialog.getByRole("button", { name: "Toute la bibliothèque (1 chant, .zip)" }).click(),
    );
    expect(zip.name).toBe("bibliotheque-openlyrics.zip");
    const zipped = unzipSync(new Uint8Array(zip.bytes));
    expect(Object.keys(zipped)).toEqual(["À toi la gloire, ô Ressuscité !.xml"]);
    // The two files are written a moment apart: only their modification stamps may differ.
    const unstamped = (text: string) => text.replace(/ modifiedDate="[^"]*"/, "");
    expect(unstamped(strFromU8(zipped["À toi la gloire, ô Ressuscité !.xml"]))).toBe(
      unstamped(xml.bytes.toString("utf8")),
    );

    await dialog.getByRole("tab", { name: "JSON" }).click();
    const json = await download(page, () =>
      dialog.getByRole("button", { name: "Télécharger" }).click(),
    );
    expect(json.name).toBe("a-toi-la-gloire-o-ressuscite.tavelune.json");
    expect(JSON.parse(json.bytes.toString("utf8"))).toEqual({
      format: "tavelunelive.item",
      version: 1,
      item: song,
    });
  });

  test("makes a verse card from a scripture slide, in the chosen format", async ({ page }) => {
    await openHarness(page);
    await page.evaluate((slide) => window.openExport({ slide }), scripture.slides[0]);
    const dialog = page.getByRole("dialog", { name: "Publier & exporter" });
    await expect(dialog.getByText("Jean 3:16", { exact: true })).toBeVisible();
    await expect(dialog.getByRole("tab")).toHaveCount(0);
    await expect(
      dialog.getByText("1080 × 1080 px · généré sur cet ordinateur, hors ligne."),
    ).toBeVisible();
    await expect(dialog.getByRole("checkbox", { name: "Bilingue (LSG + KJV)" })).toBeChecked();

    const png = await download(page, () => dialog.getByRole("button", { name: "PNG" }).click());
    expect(png.name).toBe("jean-3-16-square.png");
    expect(imageSize(png.bytes)).toEqual({ width: 1080, height: 1080 });

    await dialog.getByRole("button", { name: /Story 9:16/ }).click();
    await dialog.getByRole("button", { name: "Braise" }).click();
    await dialog.getByRole("checkbox", { name: "Bilingue (LSG + KJV)" }).uncheck();
    await expect(dialog.getByText("1080 × 1920 px", { exact: false })).toBeVisible();
    const jpg = await download(page, () => dialog.getByRole("button", { name: "JPG" }).click());
    expect(jpg.name).toBe("jean-3-16-story.jpg");
    expect(imageSize(jpg.bytes)).toEqual({ width: 1080, height: 1920 });
    await expect(dialog.locator("canvas")).toHaveJSProperty("height", 1920);
  });

  test("prints Hebrew in the PDF without a warning", async ({ page }) => {
    await openHarness(page);
    await page.evaluate(() => window.openExport({ itemId: "ruth" }));
    const dialog = page.getByRole("dialog", { name: "Publier & exporter" });
    await dialog.getByRole("tab", { name: "PDF" }).click();
    const pdf = await download(page, () =>
      dialog.getByRole("button", { name: "« Ruth 1:16 · WLC »" }).click(),
    );
    await expect(dialog.getByRole("note")).toHaveCount(0);
    const text = execFileSync("pdftotext", ["-enc", "UTF-8", pdf.path, "-"], { encoding: "utf8" });
    // Right-to-left lines come back from the reader between embedding controls.
    expect(text.replace(/[\u202a-\u202e]/g, "")).toContain("וַתֹּאמֶר רוּת אַל־תִּפְגְּעִי־בִי");
    expect(text).not.toContain("[…]");
  });

  test("says before printing that Arabic and emoji become a mark in the PDF, and keeps them in HTML", async ({
    page,
  }) => {
    await openHarness(page);
    await page.evaluate(() => window.openExport({ itemId: "welcome" }));
    const dialog = page.getByRole("dialog", { name: "Publier & exporter" });
    await dialog.getByRole("tab", { name: "PDF" }).click();
    await expect(dialog.getByRole("note")).toContainText(
      "La police du PDF ne peut pas écrire certains caractères (emoji, arabe) : ils y sont remplacés par […], avec une note.",
    );
    const pdf = await download(page, () =>
      dialog.getByRole("button", { name: "« Bienvenue »" }).click(),
    );
    const text = execFileSync("pdftotext", ["-enc", "UTF-8", pdf.path, "-"], { encoding: "utf8" });
    expect(text.replace(/\s+/g, " ")).toContain(
      "Bienvenue à tous […] […] Caractères non imprimables avec la police de ce PDF (emoji, arabe)",
    );
    await dialog.getByRole("tab", { name: "Diaporama HTML" }).click();
    const html = await download(page, () =>
      dialog.getByRole("button", { name: "Télécharger le diaporama" }).click(),
    );
    expect(html.bytes.toString("utf8")).toContain("مرحبا بكم");
    expect(html.bytes.toString("utf8")).toContain("🙏");
  });

  for (const viewport of [
    { width: 1366, height: 768 },
    { width: 1920, height: 1080 },
  ]) {
    test(`screenshots at ${viewport.width}×${viewport.height}`, async ({ page }, info) => {
      await page.setViewportSize(viewport);
      await openHarness(page);
      await page.evaluate(() => window.openExport({ itemId: "jn3" }));
      const dialog = page.getByRole("dialog", { name: "Publier & exporter" });
      await expect(dialog.getByRole("tab")).toHaveText([
        "Carte verset",
        "PDF",
        "Markdown / texte",
        "Diaporama HTML",
        "JSON",
      ]);
      await expect(dialog.getByRole("tab", { name: "Carte verset" })).toHaveAttribute(
        "aria-selected",
        "true",
      );
      await expect(dialog.getByRole("combobox", { name: "Verset" })).toHaveValue("0");
      await page.waitForTimeout(400);
      await page.screenshot({ path: info.outputPath(`card-${viewport.width}.png`) });
      await dialog.getByRole("tab", { name: "PDF" }).click();
      await page.waitForTimeout(300); // the tabs' colour transition
      await page.screenshot({ path: info.outputPath(`pdf-${viewport.width}.png`) });
      await dialog.getByRole("tab", { name: "Markdown / texte" }).click();
      await page.waitForTimeout(300);
      await page.screenshot({ path: info.outputPath(`markdown-${viewport.width}.png`) });
      await dialog.getByRole("tab", { name: "Diaporama HTML" }).click();
      await page.waitForTimeout(300);
      await page.screenshot({ path: info.outputPath(`slideshow-${viewport.width}.png`) });
      const box = await dialog.boundingBox();
      expect(box!.height).toBeLessThanOrEqual(viewport.height * 0.88 + 1);
    });
  }
});
