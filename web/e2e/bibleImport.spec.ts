// Installing Bibles through the settings dialog, as an operator does: the file chooser (one file,
// or a whole USFM folder at once), a drop on the section, replacement, refusals and deletion.
import { readdirSync } from "node:fs";
import { join } from "node:path";
import type { Locator, Page } from "@playwright/test";
import {
  answerNextQuestion,
  chooseFiles,
  expect,
  FIXTURES,
  frenchCount,
  openBibleTab,
  openRoom,
  openSettings,
  REAL_BIBLES,
  test,
  toast,
} from "./bibleFixtures";

const COMPLETE_FILE_READ_MS = 30_000;

const listLine = (dialog: Locator, code: string) => dialog.locator(`[data-bible="${code}"]`);

async function expectInstalled(
  page: Page,
  dialog: Locator,
  { code, format, verses, lang }: { code: string; format: string; verses: number; lang: string },
) {
  const count = await frenchCount(page, verses);
  // A complete Bible takes seconds to read on a loaded machine; what is checked is the wording.
  await expect(toast(page)).toHaveText(
    new RegExp(`^${code} importée \\(${format}\\) · ${count} versets`),
    { timeout: COMPLETE_FILE_READ_MS },
  );
  await expect(listLine(dialog, code)).toContainText(`${lang} · ${count} versets · `);
}

const EXCERPTS = [
  { file: "fra-lsg1910.excerpt.zefania.xml", code: "FREN", format: "ZEFANIA", verses: 222 },
  {
    file: "fra-ostervald1877.excerpt.zefania.xml",
    code: "BO1877",
    format: "ZEFANIA",
    verses: 229,
  },
  { file: "eng-us-oeb.excerpt.osis.xml", code: "OEB", format: "OSIS", verses: 64 },
  { file: "hbo-wlc-ruth.excerpt.osis.xml", code: "OSHB", format: "OSIS", verses: 8 },
  {
    file: "epo-esperanto1926.excerpt.thiagobodruk.json",
    code: "EPOESPER",
    format: "JSON",
    verses: 198,
  },
  { file: "spa-rv1858-nt.excerpt.beblia.xml", code: "SRVN1858", format: "XML", verses: 61 },
  { file: "eng-web/09-RUTeng-web.usfm", code: "WEB", format: "USFM", verses: 85 },
];

test.describe("the file chooser", () => {
  test("installs each kind of file with its count and its line in the list", async ({
    page,
    relay,
  }) => {
    await openRoom(page, relay);
    const dialog = await openSettings(page);
    for (const excerpt of EXCERPTS) {
      await chooseFiles(page, [join(FIXTURES, excerpt.file)]);
      await expectInstalled(page, dialog, { ...excerpt, lang: "FR" });
    }
    // The language chosen in the form wins over the file's; the code and name boxes empty after.
    await dialog.getByLabel("Code").fill("kjv-excerpt-long");
    await expect(dialog.getByLabel("Code")).toHaveValue("KJV-EXCERPT-");
    await dialog.getByLabel("Code").fill("kjv1611");
    await dialog.getByLabel("Nom (facultatif)").fill("King James (extraits)");
    await dialog.getByLabel("Langue").selectOption("en");
    await chooseFiles(page, [join(FIXTURES, "eng-kjv.excerpt.zefania.xml")]);
    await expect(toast(page)).toHaveText("KJV1611 importée (ZEFANIA) · 137 versets");
    const line = listLine(dialog, "KJV1611");
    await expect(line).toContainText("King James (extraits)");
    await expect(line).toContainText("EN · 137 versets · Import Zefania XML");
    await expect(dialog.getByLabel("Code")).toHaveValue("");
    await expect(dialog.getByLabel("Nom (facultatif)")).toHaveValue("");
    await expect(dialog.getByLabel("Langue")).toHaveValue("en");
  });

  test("takes a USFM folder as one choice: one version, other books skipped", async ({
    page,
    relay,
  }) => {
    await openRoom(page, relay);
    const dialog = await openSettings(page);
    const folder = join(FIXTURES, "eng-web");
    await dialog.getByLabel("Code").fill("WEB");
    await chooseFiles(
      page,
      readdirSync(folder).map((name) => join(folder, name)),
    );
    await expect(toast(page)).toHaveText(
      "WEB importée (USFM) · 170 versets · 3 fichiers ignorés : livres non pris en charge",
    );
    await expect(listLine(dialog, "WEB")).toContainText("170 versets · Import USFM");
  });

  test("takes a choice of many files whole, handed to the reader in several messages", async ({
    page,
    relay,
  }) => {
    await openRoom(page, relay);
    const dialog = await openSettings(page);
    const codes = ["GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RUT", "1SA", "2SA"];
    const books = [...codes, "1KI", "2KI", "1CH", "2CH", "EZR", "NEH", "EST", "JOB", "PSA", "PRO"];
    const chooser = page.waitForEvent("filechooser");
    await page.getByRole("button", { name: "Choisir un fichier…" }).click();
    await (
      await chooser
    ).setFiles(
      books.map((code, i) => ({
        name: `${String(i + 1).padStart(2, "0")}-${code}-lot.usfm`,
        mimeType: "text/plain",
        buffer: Buffer.from(`\\id ${code}\n\\c 1\n\\v 1 Verse of ${code}.`),
      })),
    );
    await expect(toast(page)).toHaveText("LOT importée (USFM) · 20 versets");
    await dialog.getByRole("button", { name: "Fermer" }).click();
    const panel = await openBibleTab(page);
    await panel.getByLabel("Version", { exact: true }).selectOption("LOT");
    await expect(panel.getByLabel("Livre").locator("option:not([disabled])")).toHaveCount(20);
  });

  test.describe("the complete files", () => {
    test.skip(!REAL_BIBLES, "shared/data/bibles/ is not above the repository");
    test.setTimeout(120_000);

    const COMPLETE = [
      {
        file: "zefania/fra-lsg1910.zefania.xml",
        code: "FREN",
        format: "ZEFANIA",
        verses: 31102,
      },
      { file: "zefania/eng-kjv.zefania.xml", code: "KJV", format: "ZEFANIA", verses: 31102 },
      {
        file: "zefania/fra-ostervald1877.zefania.xml",
        code: "BO1877",
        format: "ZEFANIA",
        verses: 31133,
      },
      { file: "osis/eng-us-oeb.osis.xml", code: "OEB", format: "OSIS", verses: 11703 },
      { file: "osis/hbo-wlc-ruth.osis.xml", code: "OSHB", format: "OSIS", verses: 85 },
      {
        file: "json/epo-esperanto1926.thiagobodruk.json",
        code: "EPOESPER",
        format: "JSON",
        verses: 31102,
      },
      { file: "plain-xml/spa-rv1858-nt.beblia.xml", code: "SRVN1858", format: "XML", verses: 7957 },
    ];

    test("every real file installs with its verse count, the progress shown while it reads", async ({
      page,
      relay,
    }) => {
      await openRoom(page, relay);
      const dialog = await openSettings(page);
      // Every value the progress bar takes, as the operator sees it.
      await page.evaluate(() => {
        const seen: number[] = [];
        (window as unknown as { progressSeen: number[] }).progressSeen = seen;
        new MutationObserver(() => {
          const bar = document.querySelector('[role="progressbar"]');
          const value = Number(bar?.getAttribute("aria-valuenow"));
          if (bar && seen.at(-1) !== value) seen.push(value);
        }).observe(document.body, { subtree: true, childList: true, attributes: true });
      });
      for (const real of COMPLETE) {
        await chooseFiles(page, [join(REAL_BIBLES!, real.file)]);
        await expectInstalled(page, dialog, { ...real, lang: "FR" });
      }
      const seen = await page.evaluate(
        () => (window as unknown as { progressSeen: number[] }).progressSeen,
      );
      expect(seen.filter((p) => p > 0 && p < 100).length).toBeGreaterThan(10);
    });

    test("the whole WEB folder gives one version of 66 books", async ({ page, relay }) => {
      await openRoom(page, relay);
      const dialog = await openSettings(page);
      const folder = join(REAL_BIBLES!, "usfm/eng-web");
      await dialog.getByLabel("Code").fill("WEB");
      await dialog.getByLabel("Langue").selectOption("en");
      await chooseFiles(
        page,
        readdirSync(folder).map((name) => join(folder, name)),
      );
      await expectInstalled(page, dialog, {
        code: "WEB",
        format: "USFM",
        verses: 31098,
        lang: "EN",
      });
      await expect(toast(page)).toContainText("20 fichiers ignorés : livres non pris en charge");
      await dialog.getByRole("button", { name: "Fermer" }).click();
      const panel = await openBibleTab(page);
      await panel.getByLabel("Version", { exact: true }).selectOption("WEB");
      const enabled = panel.getByLabel("Livre").locator("option:not([disabled])");
      await expect(enabled).toHaveCount(66);
    });

    test("the room goes on while a complete Bible is read", async ({ page, relay }) => {
      await openRoom(page, relay);
      await openSettings(page);
      await page.getByLabel("Code").fill("OST");
      await chooseFiles(page, [join(REAL_BIBLES!, "zefania/fra-ostervald1877.zefania.xml")]);
      // Closing the dialog does not stop the import; the room answers meanwhile.
      await page.getByRole("button", { name: "Fermer" }).click();
      const panel = await openBibleTab(page);
      await expect(toast(page)).toHaveText(/^OST importée \(ZEFANIA\)/, {
        timeout: COMPLETE_FILE_READ_MS,
      });
      await panel.getByLabel("Version", { exact: true }).selectOption("OST");
      await expect(panel.locator("[data-slide-card]").first()).toContainText(
        "Car Dieu a tellement aimé",
      );
    });
  });
});

test.describe("replacing, refusing and deleting", () => {
  test("a complete LSG replaces the demonstration unasked; replacing it again asks", async ({
    page,
    relay,
  }) => {
    await openRoom(page, relay);
    const panel = await openBibleTab(page);
    await panel.getByLabel("Référence biblique").fill("Jean 5:1");
    await panel.getByRole("button", { name: "Ouvrir" }).click();
    await expect(panel.getByRole("alert")).toHaveText(
      "Jean 5:1 n'est pas dans LSG (extraits de démonstration : importez la version complète).",
    );
    const dialog = await openSettings(page);
    const questions: string[] = [];
    page.on("dialog", (d) => {
      questions.push(d.message());
      void d.dismiss();
    });
    await dialog.getByLabel("Code").fill("LSG");
    await chooseFiles(page, [join(FIXTURES, "fra-lsg1910.excerpt.zefania.xml")]);
    await expect(toast(page)).toHaveText("LSG importée (ZEFANIA) · 222 versets");
    await expect(listLine(dialog, "LSG")).toContainText("222 versets · Import Zefania XML");
    expect(questions).toEqual([]);
    page.removeAllListeners("dialog");

    const question = answerNextQuestion(page, false);
    await dialog.getByLabel("Code").fill("LSG");
    await chooseFiles(page, [join(FIXTURES, "fra-lsg1910.excerpt.zefania.xml")]);
    expect(await question).toBe("Une version LSG existe déjà. La remplacer ?");
    await expect(listLine(dialog, "LSG")).toContainText("222 versets · Import Zefania XML");
    await dialog.getByRole("button", { name: "Fermer" }).click();
    await expect(panel.getByRole("alert")).toHaveText("Jean 5:1 n'est pas dans LSG.");
  });

  test("a file of another kind says why and installs nothing", async ({ page, relay }) => {
    await openRoom(page, relay);
    const dialog = await openSettings(page);
    const lines = dialog.locator("[data-bible]");
    await expect(lines).toHaveCount(2);
    for (const { name, mimeType, buffer, message } of [
      {
        name: "fond.png",
        mimeType: "image/png",
        buffer: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]),
        message: "Import impossible : Format non reconnu (JSON, XML Zefania/OSIS, USFM attendus).",
      },
      {
        name: "lsg.xml",
        mimeType: "text/xml",
        buffer: Buffer.from(
          '<?xml version="1.0"?>\n<XMLBIBLE biblename="Louis Segond">\n  <BIBLEBOOK bnumber="1"><CHAP',
        ),
        message: "Import impossible : Aucun verset trouvé dans ce fichier.",
      },
      {
        name: "lsg.json",
        mimeType: "application/json",
        buffer: Buffer.from('{"code": "LSG", "books": {"Gen": [["Au commencement'),
        message: /^Import impossible : .*JSON/,
      },
    ]) {
      const chooser = page.waitForEvent("filechooser");
      await page.getByRole("button", { name: "Choisir un fichier…" }).click();
      await (await chooser).setFiles({ name, mimeType, buffer });
      await expect(toast(page)).toHaveText(message);
      await expect(toast(page)).toHaveAttribute("data-toast", "warn");
    }
    await expect(lines).toHaveCount(2);
  });

  test("deleting asks first", async ({ page, relay }) => {
    await openRoom(page, relay);
    const dialog = await openSettings(page);
    let question = answerNextQuestion(page, false);
    await dialog.getByRole("button", { name: "Supprimer KJV" }).click();
    expect(await question).toBe("Supprimer KJV ?");
    await expect(listLine(dialog, "KJV")).toBeVisible();
    question = answerNextQuestion(page, true);
    await dialog.getByRole("button", { name: "Supprimer KJV" }).click();
    await question;
    await expect(listLine(dialog, "KJV")).toHaveCount(0);
    // Gone after a reload too.
    await page.reload();
    const again = await openSettings(page);
    await expect(again.locator("[data-bible]")).toHaveText([/^LSG/]);
  });

  test("a file dropped on the section installs like a chosen one", async ({ page, relay }) => {
    await openRoom(page, relay);
    const dialog = await openSettings(page);
    const usfm =
      "\\id JHN\n\\c 3\n\\v 16 For God so loved the world\\f + \\ft unclosed\n\\v 17 For God sent";
    const section = dialog.getByRole("region", { name: "Bibles installées" });
    const files = await page.evaluateHandle((text) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], "jean.usfm"));
      return transfer;
    }, usfm);
    await section.dispatchEvent("dragover", { dataTransfer: files });
    await expect(section).toHaveAttribute("data-dropping", "true");
    await section.dispatchEvent("drop", { dataTransfer: files });
    await expect(toast(page)).toHaveText(
      "JEAN importée (USFM) · 2 versets · 1 note sans marque de fin, arrêtée au verset suivant",
    );
    await expect(listLine(dialog, "JEAN")).toBeVisible();
  });
});
