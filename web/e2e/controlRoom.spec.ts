// The control room as an operator uses it, against the real relay, with the projection output in
// a second page that only the relay feeds.
import type { Page } from "@playwright/test";
import {
  expect,
  expectOnAir,
  keptState,
  onAir,
  pressOnRoom,
  programmeRow,
  programmeRows,
  seedSongs,
  selectItem,
  slideCards,
  test,
} from "./controlRoomFixtures";
import { pastedHymn } from "../control/paste/testing/pastedHymn";
import { untilLoaded } from "./pageLoad";
import { untilLabel } from "../render/countdown";

const DEMO_TITLES = [
  "Le culte commence dans 5 min",
  "Bienvenue",
  "Tu es la lumière",
  "Jean 3:16-18 · LSG + KJV",
  "Psaumes 23:1-4 · LSG + KJV",
];

const rowTitles = (room: Page) =>
  programmeRows(room).evaluateAll((rows) =>
    rows.map((r) => r.querySelector("button span span")?.textContent ?? ""),
  );

/** A toast by its text (the one leaving may still be in the page). */
const toast = (room: Page, text: string) => room.getByRole("status").filter({ hasText: text });

/** Selects the song "Tu es la lumière" and sends its first slide on air. */
async function firstSongSlideOnAir(room: Page, output: Page) {
  await selectItem(room, "Tu es la lumière");
  await slideCards(room).nth(0).click();
  await expectOnAir(output, "Au petit matin");
}

test("first start shows the loading word, then the demonstration programme; a reload keeps changes", async ({
  page,
  relay,
}) => {
  await page.addInitScript(() => {
    const seen = () => document.querySelector("[data-loading]")?.textContent === "TaveluneLive";
    new MutationObserver(() => {
      if (seen()) document.documentElement.dataset.sawLoading = "yes";
    }).observe(document, { subtree: true, childList: true });
  });
  await page.goto(relay.base + "/");
  await expect(page).toHaveTitle("TaveluneLive — Régie", untilLoaded);
  await expect(page.getByRole("textbox", { name: "Nom du programme" })).toHaveValue(
    "Culte du dimanche",
    untilLoaded,
  );
  expect(await rowTitles(page)).toEqual(DEMO_TITLES);
  await expect(page.locator("[data-programme-count]")).toHaveText("5");
  expect(await page.evaluate(() => document.documentElement.dataset.sawLoading)).toBe("yes");

  // A new announcement and a removed row survive a reload.
  await page.getByRole("button", { name: "Annonce", exact: true }).click();
  await expect(programmeRows(page)).toHaveCount(6);
  await programmeRow(page, "Bienvenue").hover();
  await programmeRow(page, "Bienvenue")
    .getByRole("button", { name: "Retirer du programme" })
    .click();
  await expect(programmeRows(page)).toHaveCount(5);
  const before = await rowTitles(page);
  expect(before.at(-1)).toBe("Nouvelle annonce");

  await page.reload();
  await expect(page.getByRole("textbox", { name: "Nom du programme" })).toHaveValue(
    "Culte du dimanche",
    untilLoaded,
  );
  expect(await rowTitles(page)).toEqual(before);
  // "Bienvenue" left the programme, not the library.
  await expect(page.locator("[data-library-row]").filter({ hasText: "Bienvenue" })).toHaveCount(1);
});

test("rows marked with Ctrl and Shift leave the programme together; Vider le programme asks first", async ({
  room,
}) => {
  const titles = (n: number) => DEMO_TITLES[n].split(" · ")[0];
  await programmeRow(room, titles(0))
    .getByRole("button", { name: titles(0) })
    .click();
  await programmeRow(room, titles(2))
    .getByRole("button", { name: titles(2) })
    .click({ modifiers: ["ControlOrMeta"] });
  await programmeRow(room, titles(4))
    .getByRole("button", { name: titles(4) })
    .click({ modifiers: ["Shift"] });
  const bar = room.getByRole("toolbar", { name: "Sélection du programme" });
  await expect(bar).toContainText("4 sélectionnés");
  await expect(room.locator("[data-marked]")).toHaveCount(4);
  await room.screenshot({ path: test.info().outputPath("programme-marked.png") });
  await bar.getByRole("button", { name: "Retirer la sélection" }).click();
  expect(await rowTitles(room)).toEqual([DEMO_TITLES[1]]);
  await expect(bar).toHaveCount(0);
  // They left the programme, not the library.
  await expect(room.locator("[data-library-row]").filter({ hasText: titles(2) })).toHaveCount(1);

  const questions: string[] = [];
  let answer = false;
  room.on("dialog", (dialog) => {
    questions.push(dialog.message());
    void (answer ? dialog.accept() : dialog.dismiss());
  });
  const empty = room.getByRole("button", { name: "Vider le programme" });
  await empty.click();
  expect(questions).toEqual([
    "Vider le programme (1 élément) ? Les éléments restent dans la bibliothèque.",
  ]);
  await expect(programmeRows(room)).toHaveCount(1);
  answer = true;
  await empty.click();
  await expect(programmeRows(room)).toHaveCount(0);
  await expect(room.locator("[data-programme-count]")).toHaveText("0");
  await expect(empty).toBeDisabled();
  await room.reload();
  await expect(room.getByText("Ajoutez des éléments depuis la bibliothèque.")).toBeVisible(
    untilLoaded,
  );
});

test.describe("keys and clicks", () => {
  test("a click and the arrows walk through a song and into the next programme item", async ({
    room,
    output,
  }) => {
    await firstSongSlideOnAir(room, output);
    await expect(slideCards(room).nth(0)).toHaveAttribute("data-live", "true");
    await expect(slideCards(room).nth(0)).toContainText("LIVE");

    // The clicked card keeps the focus: Space goes to the next slide, it does not press the card.
    await room.keyboard.press(" ");
    await expectOnAir(output, "Et mon cœur se lève");
    await expect(slideCards(room).nth(1)).toContainText("LIVE");
    await room.waitForTimeout(300);
    expect(await onAir(output)).toContain("Et mon cœur se lève");
    await pressOnRoom(room, "ArrowRight");
    await expectOnAir(output, "au milieu de la nuit");
    await room.keyboard.press("ArrowLeft");
    await expectOnAir(output, "Et mon cœur se lève");
    await room.keyboard.press(" ");
    await expectOnAir(output, "au milieu de la nuit");
    await room.keyboard.press("ArrowLeft");
    await expectOnAir(output, "Et mon cœur se lève");
    await room.keyboard.press("ArrowRight");
    await expectOnAir(output, "au milieu de la nuit");

    // Digits send slide n of the selected item; a digit past its end does nothing.
    await room.keyboard.press("7");
    await expectOnAir(output, "Gloire, gloire");
    await room.keyboard.press("9");
    await room.waitForTimeout(300);
    expect(await onAir(output)).toContain("Gloire, gloire");

    // Past the last slide the next programme item starts and becomes the selection.
    await room.keyboard.press("8");
    await expectOnAir(output, "au milieu de la nuit");
    await room.keyboard.press("ArrowRight");
    await expectOnAir(output, "Car Dieu a tant aimé le monde");
    await expect(programmeRow(room, "Jean 3:16-18")).toHaveAttribute("data-selected", "true");
    await expect(slideCards(room).nth(0)).toContainText("LIVE");
    await expect(programmeRow(room, "Jean 3:16-18").locator("[data-live-dot]")).toBeVisible();
  });

  test("Page Down and Page Up go to the first slide of the next and previous items", async ({
    room,
    output,
  }) => {
    await firstSongSlideOnAir(room, output);
    await room.keyboard.press("ArrowRight");
    await expectOnAir(output, "Et mon cœur se lève");

    await room.keyboard.press("PageDown");
    await expectOnAir(output, "Car Dieu a tant aimé le monde");
    await expect(programmeRow(room, "Jean 3:16-18")).toHaveAttribute("data-selected", "true");
    // Back from the scripture: the song starts again from its first slide, not its last.
    await room.keyboard.press("PageUp");
    await expectOnAir(output, "Au petit matin");
    await expect(programmeRow(room, "Tu es la lumière")).toHaveAttribute("data-selected", "true");
    await room.keyboard.press("PageUp");
    await expectOnAir(output, "Bienvenue à la maison");

    // The palette offers the jump with its key.
    await pressOnRoom(room, "Control+k");
    const palette = room.getByRole("dialog", { name: "Palette de commandes" });
    await room.keyboard.type("élément suivant");
    const entry = palette.getByRole("option", { name: /Élément suivant/ });
    await expect(entry).toContainText("Page ↓");
    await entry.click();
    await expectOnAir(output, "Au petit matin");
  });

  test("a 100-slide item shows all its cards, drawn again after another item; the last goes on air", async ({
    room,
    relay,
  }) => {
    await seedSongs(room, 1, 100);
    await room.locator('[data-library-row="seeded-0"] button').first().click();
    await expect(slideCards(room)).toHaveCount(100);
    await selectItem(room, "Tu es la lumière");
    await expect(slideCards(room)).toHaveCount(8);
    await room.locator('[data-library-row="seeded-0"] button').first().click();
    await expect(slideCards(room)).toHaveCount(100);
    const last = slideCards(room).last();
    await last.scrollIntoViewIfNeeded();
    await last.click();
    await expect
      .poll(async () => ((await keptState(relay))?.program as { id?: string } | null)?.id)
      .toBe("seeded-0-99");
  });

  test("B, L, D and Escape act; Shift does not block, Alt does", async ({ room, output }) => {
    await selectItem(room, "Bienvenue");
    await slideCards(room).nth(0).click();
    await expectOnAir(output, "Bienvenue à la maison");
    const badge = room.locator("[data-on-air]").first();
    await expect(badge).toHaveText("ON AIR");

    await pressOnRoom(room, "b");
    await expect(output.locator('[data-blackout="on"]')).toBeAttached();
    await expect(badge).toHaveText("NOIR");
    await room.keyboard.press("Shift+B");
    await expect(output.locator('[data-blackout="on"]')).toHaveCount(0);
    await room.keyboard.press("Alt+b");
    await room.waitForTimeout(300);
    await expect(output.locator('[data-blackout="on"]')).toHaveCount(0);
    await expect(badge).toHaveText("ON AIR");

    await room.keyboard.press("l");
    await expect(output.locator("[data-logo-screen]")).toBeVisible();
    await room.keyboard.press("L");
    await expect(output.locator("[data-logo-screen]")).toHaveCount(0);

    const dual = room.getByRole("switch", { name: "Dual-Look" });
    const wasOn = await dual.getAttribute("aria-checked");
    await room.keyboard.press("d");
    await expect(dual).not.toHaveAttribute("aria-checked", wasOn!);

    await room.keyboard.press("Escape");
    await expect.poll(() => onAir(output)).toBe("");
    await expect(room.locator('[data-on-air="off"]')).toBeVisible();
    // Blackout while nothing is on air still reads "NOIR".
    await room.keyboard.press("b");
    await expect(badge).toHaveText("NOIR");
  });

  test("typing in the library search triggers no shortcut; Escape in a dialog only closes it", async ({
    room,
    output,
  }) => {
    await firstSongSlideOnAir(room, output);

    const search = room.getByRole("searchbox", { name: "Rechercher dans la bibliothèque" });
    await search.click();
    await room.keyboard.type("b l d 2 ");
    await expect(search).toHaveValue("b l d 2 ");
    await room.keyboard.press("ArrowRight");
    await room.waitForTimeout(300);
    expect(await onAir(output)).toContain("Au petit matin");
    await expect(output.locator('[data-blackout="on"]')).toHaveCount(0);
    await expect(room.getByText("Rien ne correspond.")).toBeVisible();
    await search.fill("lumière");
    await expect(room.locator("[data-library-row]")).toHaveCount(1);

    await room.getByRole("button", { name: "Réglages" }).click();
    const settings = room.getByRole("dialog", { name: "Réglages" });
    await expect(settings).toBeVisible();
    await room.keyboard.press("Escape");
    await expect(settings).toHaveCount(0);
    await room.waitForTimeout(300);
    expect(await onAir(output)).toContain("Au petit matin");

    // A press outside a dialog closes it; a press inside does not.
    await room.getByRole("button", { name: "Sorties" }).click();
    const outputs = room.getByRole("dialog", { name: "Sorties" });
    await outputs.getByRole("heading", { name: "Sorties" }).click();
    await expect(outputs).toBeVisible();
    await room.mouse.click(10, 700);
    await expect(outputs).toHaveCount(0);
  });
});

test.describe("command palette", () => {
  test("Ctrl+K, a reference and Enter put the passage on air; the text outlives a close", async ({
    room,
    output,
  }) => {
    await pressOnRoom(room, "Control+k");
    const palette = room.getByRole("dialog", { name: "Palette de commandes" });
    const field = palette.getByPlaceholder("Chant, verset (Jn 3:16), action…");
    await expect(field).toBeFocused();
    await room.keyboard.type("Jn 3:16");
    await expect(palette.getByRole("option").first()).toHaveText(/Afficher Jean 3:16 en direct/);
    await expect(
      palette.getByRole("option", { name: "Ouvrir dans le module Bible" }),
    ).toBeVisible();
    await room.keyboard.press("Enter");
    await expect(palette).toHaveCount(0);
    await expectOnAir(output, "Car Dieu a tant aimé le monde");
    await expectOnAir(output, "For God so loved the world");

    // Running an entry empties the text; closing without running keeps it.
    await room.getByRole("button", { name: /Rechercher un chant/ }).click();
    await expect(field).toHaveValue("");
    await room.keyboard.type("lumi");
    await expect(palette.getByRole("option", { name: /Tu es la lumière/ })).toBeVisible();
    await expect(palette.getByText("Bible", { exact: true })).toHaveCount(0);
    await room.keyboard.press("Escape");
    await expect(palette).toHaveCount(0);
    await room.keyboard.press("Control+k");
    await expect(field).toHaveValue("lumi");
    await room.keyboard.press("Enter");
    await expect(room.locator("[data-item-editor]").getByLabel("Titre")).toHaveValue(
      "Tu es la lumière",
    );

    await room.keyboard.press("Control+k");
    await room.keyboard.type("zzzzqqq");
    await expect(palette.getByText("Aucun résultat.")).toBeVisible();
    await room.keyboard.press("Control+k");
    await expect(palette).toHaveCount(0);
  });

  test("with a large library, Enter typed at once runs the best entry once all are scored", async ({
    room,
  }) => {
    await seedSongs(room, 1200);
    await pressOnRoom(room, "Control+k");
    const palette = room.getByRole("dialog", { name: "Palette de commandes" });
    // Nothing typed: the first entries, and the rest counted.
    await expect(palette.getByText(/… et \d+ autres : précisez la recherche/)).toBeVisible();
    await room.keyboard.type("Cantique 1117");
    await room.keyboard.press("Enter");
    await expect(palette).toHaveCount(0);
    await expect(room.locator("[data-item-editor]").getByLabel("Titre")).toHaveValue(
      "Cantique 1117",
    );
  });

  test("Ctrl+K while the paste dialog is open replaces it with the palette", async ({ room }) => {
    await room.getByRole("button", { name: "Coller", exact: true }).click();
    const paste = room.getByRole("dialog", { name: "Smart Auto-Split & Paste" });
    await expect(paste.getByLabel("Texte à découper")).toBeFocused();
    await room.keyboard.type("Couplet 1\nUne ligne");
    await room.keyboard.press("Control+k");
    await expect(paste).toHaveCount(0);
    await expect(room.getByRole("dialog", { name: "Palette de commandes" })).toBeVisible();
  });

  test("an action entry and a theme entry run through the store", async ({ room, output }) => {
    await pressOnRoom(room, "Control+k");
    await room.keyboard.type("fond braise");
    const palette = room.getByRole("dialog", { name: "Palette de commandes" });
    await expect(palette.locator('[aria-selected="true"]')).toHaveText("Fond « Braise »");
    await room.keyboard.press("Enter");
    await expect(output.locator('[data-theme="ember"]').first()).toBeAttached();
    await room.keyboard.press("Control+k");
    await room.keyboard.type("module Bible");
    await room.keyboard.press("Enter");
    await expect(room.locator('[data-tab="bible"]')).toBeVisible();
  });
});

test.describe("paste dialog and editors", () => {
  test("a pasted hymn is previewed live, created, put on air and edited on air", async ({
    room,
    output,
  }) => {
    await room.getByRole("button", { name: "Coller", exact: true }).click();
    const paste = room.getByRole("dialog", { name: "Smart Auto-Split & Paste" });
    await expect(paste.getByText("L'aperçu apparaît ici pendant que vous collez.")).toBeVisible();
    const create = paste.getByRole("button", { name: "Créer les diapositives" });
    await expect(create).toBeDisabled();

    await paste.getByLabel("Texte à découper").fill(pastedHymn);
    await expect(paste.locator("[data-paste-summary]")).toHaveText(
      "3 diapositives · chant détecté",
    );
    await expect(paste.getByPlaceholder("À toi la gloire")).toBeVisible();
    await expect(paste.getByRole("listitem")).toHaveText(["Couplet", "Refrain"]);
    await paste.getByLabel("Lignes max / diapo").selectOption("2");
    await expect(paste.locator("[data-paste-summary]")).toHaveText(
      "5 diapositives · chant détecté",
    );
    await expect(paste.locator("[data-preview-slide]")).toHaveCount(5);

    await create.click();
    await expect(paste).toHaveCount(0);
    await expect(toast(room, "« À toi la gloire » créé · 5 diapositives")).toBeVisible();
    await expect(programmeRow(room, "À toi la gloire")).toHaveAttribute("data-selected", "true");
    await slideCards(room).nth(1).click();
    await expectOnAir(output, "Brillant de lumière");

    // Editing the lyrics of the song on air refreshes the output.
    await room.getByRole("button", { name: "Paroles" }).click();
    const edit = room.getByRole("dialog", { name: "Modifier les paroles" });
    const text = edit.getByLabel("Texte à découper");
    await expect(text).toHaveValue(/Brillant de lumière/);
    await text.fill(
      (await text.inputValue()).replace("Brillant de lumière", "Rayonnant de clarté"),
    );
    // Each opening starts at four lines per slide; keep the song's two.
    await edit.getByLabel("Lignes max / diapo").selectOption("2");
    await expect(edit.locator("[data-paste-summary]")).toHaveText("5 diapositives · chant détecté");
    await edit.getByRole("button", { name: "Mettre à jour" }).click();
    await expect(edit).toHaveCount(0);
    await expect(toast(room, "Paroles mises à jour")).toBeVisible();
    await expectOnAir(output, "Rayonnant de clarté");
    // Not added a second time.
    await expect(programmeRow(room, "À toi la gloire")).toHaveCount(1);
  });

  test("a countdown of 0 or 500 minutes saves as 1:00 or 180:00", async ({ room }) => {
    await selectItem(room, "Le culte commence dans 5 min");
    for (const [typed, label] of [
      ["0", "1:00"],
      ["500", "180:00"],
    ]) {
      await room.getByRole("button", { name: "Modifier" }).click();
      await room.getByLabel("Durée en minutes").fill(typed);
      await room.getByRole("button", { name: "Enregistrer" }).click();
      await expect(room.locator("[data-slide-editor]")).toHaveCount(0);
      await expect(slideCards(room).nth(0)).toContainText(label);
    }
  });

  test("a countdown to a clock time reaches zero at that time on the projection", async ({
    room,
    relay,
    browser,
  }) => {
    // Two minutes ahead on the real clock: the control room, unfaked, stamps when it goes on air.
    const end = new Date(Math.ceil((Date.now() + 120_000) / 60_000) * 60_000);
    const until = `${String(end.getHours()).padStart(2, "0")}:${String(end.getMinutes()).padStart(2, "0")}`;
    const context = await browser.newContext({ serviceWorkers: "block" });
    const output = await context.newPage();
    await output.clock.install({ time: end.getTime() - 60_000 });
    await output.goto(relay.base + "/output/main");
    await expect(output).toHaveTitle("TaveluneLive — main", untilLoaded);

    await room.getByRole("button", { name: "Rebours", exact: true }).click();
    await room.getByRole("button", { name: "Modifier" }).click();
    await room.getByLabel("Compte à rebours", { exact: true }).selectOption("Jusqu'à une heure");
    await room.getByLabel("Heure de fin").fill(until);
    await room.getByRole("button", { name: "Enregistrer" }).click();
    await expect(slideCards(room).nth(0)).toContainText(untilLabel(until));

    await output.clock.pauseAt(end.getTime() - 10_000);
    await slideCards(room).nth(0).click();
    await expectOnAir(output, "0:10");
    await room.screenshot({ path: test.info().outputPath("until-room.png") });
    await output.clock.runFor(9_000);
    await expectOnAir(output, "0:01");
    await output.clock.runFor(1_000);
    await expectOnAir(output, "0:00");
    await output.clock.runFor(30_000);
    await expectOnAir(output, "0:00");
    await context.close();
  });

  test("deleting an item asks first; refusing keeps it", async ({ room }) => {
    const row = room.locator("[data-library-row]").filter({ hasText: "Bienvenue" });
    const messages: string[] = [];
    room.once("dialog", (d) => {
      messages.push(d.message());
      void d.dismiss();
    });
    await row.hover();
    await row.getByRole("button", { name: "Supprimer de la bibliothèque" }).click();
    expect(messages).toEqual(["Supprimer « Bienvenue » de la bibliothèque ?"]);
    await expect(row).toHaveCount(1);
    await expect(programmeRow(room, "Bienvenue")).toHaveCount(1);

    room.once("dialog", (d) => void d.accept());
    await row.hover();
    await row.getByRole("button", { name: "Supprimer de la bibliothèque" }).click();
    await expect(row).toHaveCount(0);
    await expect(programmeRow(room, "Bienvenue")).toHaveCount(0);
    await expect(room.locator("[data-programme-count]")).toHaveText("4");
  });
});

test.describe("programme", () => {
  test("the same item twice: two rows with the on-air dot; removing one keeps the other", async ({
    room,
    output,
  }) => {
    const libraryRow = room.locator("[data-library-row]").filter({ hasText: "Tu es la lumière" });
    await libraryRow.hover();
    await libraryRow.getByRole("button", { name: "Ajouter au programme" }).click();
    await expect(programmeRow(room, "Tu es la lumière")).toHaveCount(2);
    await expect(room.locator("[data-programme-count]")).toHaveText("6");

    await firstSongSlideOnAir(room, output);
    await expect(room.locator("[data-live-dot]")).toHaveCount(2);

    const second = programmeRow(room, "Tu es la lumière").nth(1);
    await second.hover();
    await second.getByRole("button", { name: "Retirer du programme" }).click();
    await expect(programmeRow(room, "Tu es la lumière")).toHaveCount(1);
    // The row used (the last one) went; the first occurrence stays in its place.
    expect(await rowTitles(room)).toEqual(DEMO_TITLES);
  });

  test("rows move with their buttons and by dragging", async ({ room }) => {
    const first = programmeRow(room, "Le culte commence");
    await first.hover();
    await first.getByRole("button", { name: "Monter" }).click();
    await first.getByRole("button", { name: "Descendre" }).click();
    await expect
      .poll(() => rowTitles(room))
      .toEqual([DEMO_TITLES[1], DEMO_TITLES[0], ...DEMO_TITLES.slice(2)]);

    const psalm = programmeRow(room, "Psaumes 23");
    const target = programmeRow(room, "Bienvenue");
    const box = (await target.boundingBox())!;
    await psalm.dragTo(target, { targetPosition: { x: box.width / 2, y: 4 } });
    await expect
      .poll(() => rowTitles(room))
      .toEqual([DEMO_TITLES[4], DEMO_TITLES[1], DEMO_TITLES[0], DEMO_TITLES[2], DEMO_TITLES[3]]);
  });
});

test.describe("screen", () => {
  test("every icon-only button is named and has a tooltip; focus is visible", async ({ room }) => {
    await selectItem(room, DEMO_TITLES[3]);
    const unnamed = await room.evaluate(() =>
      [...document.querySelectorAll("button")]
        .filter((b) => (b.textContent ?? "").trim() === "")
        .filter((b) => !b.getAttribute("aria-label") || !b.getAttribute("title"))
        .map((b) => b.outerHTML.slice(0, 120)),
    );
    expect(unnamed).toEqual([]);

    await room.getByRole("button", { name: "Bible" }).focus();
    await room.keyboard.press("Tab");
    const outline = await room.evaluate(() => {
      const style = getComputedStyle(document.activeElement as Element);
      return `${style.outlineStyle} ${style.outlineWidth}`;
    });
    expect(outline).toBe("solid 2px");
  });

  for (const size of [
    { width: 1366, height: 768 },
    { width: 1600, height: 940 },
    { width: 1920, height: 1080 },
  ]) {
    test(`at ${size.width} × ${size.height} nothing overlaps or spills`, async ({
      room,
    }, testInfo) => {
      await room.setViewportSize(size);
      await selectItem(room, "Tu es la lumière");
      await slideCards(room).nth(2).click();
      const boxes = await room.evaluate(() => {
        const parts = [
          "header",
          "main > aside:first-child",
          "main > section",
          "main > aside:last-child",
        ];
        return parts.map((p) => {
          const el = document.querySelector(p)!;
          const r = el.getBoundingClientRect();
          return {
            p,
            left: r.left,
            right: r.right,
            top: r.top,
            bottom: r.bottom,
            spill: el.scrollWidth - el.clientWidth,
          };
        });
      });
      const [header, left, centre, right] = boxes;
      expect(boxes.map((b) => b.spill)).toEqual([0, 0, 0, 0]);
      expect(left.right).toBeLessThanOrEqual(centre.left - 12);
      expect(centre.right).toBeLessThanOrEqual(right.left - 12);
      expect(right.right).toBeLessThanOrEqual(size.width - 12 + 0.5);
      for (const column of [left, centre, right]) {
        expect(column.top).toBeGreaterThanOrEqual(header.bottom);
        expect(column.bottom).toBeLessThanOrEqual(size.height);
      }
      const wide = size.width >= 1536;
      expect(Math.round(left.right - left.left)).toBe(wide ? 300 : 280);
      expect(Math.round(right.right - right.left)).toBe(wide ? 460 : 400);
      await room.screenshot({ path: testInfo.outputPath(`room-${size.width}x${size.height}.png`) });
    });
  }
});
