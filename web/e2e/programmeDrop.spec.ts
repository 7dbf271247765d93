// Building the programme by dragging: a library row, a Bible passage and a media card dropped at
// a position, the order kept by a reload; a drag that ends elsewhere changes nothing.
import type { Locator, Page } from "@playwright/test";
import { openBibleTab } from "./bibleFixtures";
import { expect, FIXTURES, programmeRow, programmeRows, test } from "./controlRoomFixtures";
import { untilLoaded } from "./pageLoad";

const rowTitles = (room: Page) =>
  programmeRows(room).evaluateAll((rows) =>
    rows.map((r) => r.querySelector("button span span")?.textContent ?? ""),
  );

const libraryRow = (room: Page, title: string) =>
  room.locator("[data-library-row]").filter({ hasText: title });

/** The drop line between rows, as the programme draws it while something is dragged over it. */
const dropLines = (room: Page) => room.locator("[data-programme-row] > span.bg-accent2");

/** Drops `source` on the upper half of `row` (before it) or its lower half (after it). */
async function dropOn(source: Locator, row: Locator, half: "upper" | "lower") {
  const box = (await row.boundingBox())!;
  await source.dragTo(row, {
    targetPosition: { x: box.width / 2, y: half === "upper" ? 4 : box.height - 4 },
  });
}

test("a library row, a Bible passage and a media card dropped at a position; a reload agrees", async ({
  room,
}) => {
  // "Bienvenue" out of the programme, still in the library.
  const welcome = programmeRow(room, "Bienvenue");
  await welcome.hover();
  await welcome.getByRole("button", { name: "Retirer du programme" }).click();
  await expect
    .poll(() => rowTitles(room))
    .toEqual([
      "Le culte commence dans 5 min",
      "Tu es la lumière",
      "Jean 3:16-18 · LSG + KJV",
      "Psaumes 23:1-4 · LSG + KJV",
    ]);

  // Between the song and the first passage: after the song.
  await dropOn(libraryRow(room, "Bienvenue"), programmeRow(room, "Tu es la lumière"), "lower");
  await expect
    .poll(() => rowTitles(room))
    .toEqual([
      "Le culte commence dans 5 min",
      "Tu es la lumière",
      "Bienvenue",
      "Jean 3:16-18 · LSG + KJV",
      "Psaumes 23:1-4 · LSG + KJV",
    ]);
  await expect(dropLines(room)).toHaveCount(0);

  // A passage from the Bible tab, before the first row.
  const bible = await openBibleTab(room);
  await bible.getByLabel("Référence biblique").fill("Jn 3:16-17");
  await bible.getByRole("button", { name: "Ouvrir" }).click();
  const passage = bible.locator("[data-slide-card]").first().locator("..");
  await expect(bible.locator("[data-slide-card]")).toHaveCount(2);
  await dropOn(passage, programmeRows(room).first(), "upper");
  await expect.poll(async () => (await rowTitles(room))[0]).toMatch(/^Jean 3:16-17/);

  // A picture from the media tab, below the last row: at the end.
  await room.getByRole("button", { name: "Fonds & médias" }).click();
  const chooser = room.waitForEvent("filechooser");
  await room.getByRole("button", { name: "Importer", exact: true }).click();
  await (await chooser).setFiles(`${FIXTURES}vitrail.png`);
  const card = room.locator('section[aria-label="Images & vidéos"] [data-background-card]');
  await expect(card).toHaveCount(1);
  const list = room.locator("[data-programme-drop]");
  const box = (await list.boundingBox())!;
  await card.dragTo(list, { targetPosition: { x: box.width / 2, y: box.height - 6 } });
  await expect.poll(async () => (await rowTitles(room)).at(-1)).toBe("vitrail");

  const order = await rowTitles(room);
  expect(order).toHaveLength(7);
  await room.reload();
  await expect(room.locator("[data-programme-count]")).toHaveText("7", untilLoaded);
  expect(await rowTitles(room)).toEqual(order);
});

test("a library row dragged over the programme and dropped elsewhere changes nothing", async ({
  room,
}) => {
  const before = await rowTitles(room);
  const source = libraryRow(room, "Bienvenue");
  await source.hover();
  await room.mouse.down();
  // Over the programme's first row: the line shows where it would land.
  const first = (await programmeRows(room).first().boundingBox())!;
  await room.mouse.move(first.x + first.width / 2, first.y + 6, { steps: 4 });
  await room.mouse.move(first.x + first.width / 2, first.y + 8, { steps: 2 });
  await expect(dropLines(room)).toHaveCount(1);
  // Then away, onto the live panel's buttons, and let go there.
  const away = (await room.getByRole("button", { name: "Suivant" }).boundingBox())!;
  await room.mouse.move(away.x + away.width / 2, away.y + away.height / 2, { steps: 6 });
  await room.mouse.up();
  await expect(dropLines(room)).toHaveCount(0);
  expect(await rowTitles(room)).toEqual(before);
  await expect(room.locator("[data-programme-count]")).toHaveText(String(before.length));
});
