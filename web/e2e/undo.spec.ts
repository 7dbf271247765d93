// Undo as an operator reaches for it: a song deleted by mistake comes back with Ctrl+Z, in the
// library and at its place in the programme, while the projection keeps what it shows; Ctrl+Shift+Z
// deletes it again, and Ctrl+Z typed in a field stays the field's own.
import type { Page } from "@playwright/test";
import {
  expect,
  expectOnAir,
  pressOnRoom,
  programmeRows,
  selectItem,
  slideCards,
  test,
} from "./controlRoomFixtures";

const programmeTitles = (room: Page) =>
  programmeRows(room).evaluateAll((rows) =>
    rows.map((r) => r.querySelector("span.block")?.textContent ?? ""),
  );
const libraryRow = (room: Page, title: string) =>
  room.locator("[data-library-row]", { hasText: title });
// A toast on its way out stays a moment, inert.
const toast = (room: Page) => room.locator("[data-toast]:not([inert])");

test("undo brings a deleted song back at its place; redo deletes it again", async ({
  room,
  output,
}) => {
  await selectItem(room, "Bienvenue");
  await slideCards(room).first().click();
  await expectOnAir(output, "Bienvenue à la maison");
  const before = await programmeTitles(room);
  expect(before[2]).toBe("Tu es la lumière");

  const song = libraryRow(room, "Tu es la lumière");
  await song.hover();
  room.once("dialog", (d) => void d.accept());
  await song.getByRole("button", { name: "Supprimer de la bibliothèque" }).click();
  await expect(song).toHaveCount(0);
  await expect(programmeRows(room)).toHaveCount(4);

  await pressOnRoom(room, "Control+z");
  await expect(toast(room)).toHaveText("Annulé : suppression de « Tu es la lumière »");
  await expect(song).toHaveCount(1);
  expect(await programmeTitles(room)).toEqual(before);
  await expect(room.locator("[data-item-editor]").getByLabel("Titre")).toHaveValue(
    "Tu es la lumière",
  );
  // What is on air is not undone.
  await expectOnAir(output, "Bienvenue à la maison");

  await pressOnRoom(room, "Control+Shift+Z");
  await expect(toast(room)).toHaveText("Rétabli : suppression de « Tu es la lumière »");
  await expect(song).toHaveCount(0);
  await expect(programmeRows(room)).toHaveCount(4);

  // In a field, Ctrl+Z undoes the typing only.
  const search = room.getByRole("searchbox", { name: "Rechercher dans la bibliothèque" });
  await search.fill("Psaumes");
  await search.press("Control+z");
  await expect(song).toHaveCount(0);

  // Still there after a reload: the undo and the redo were written.
  await room.reload();
  await expect(programmeRows(room)).toHaveCount(4, { timeout: 15_000 });
  await pressOnRoom(room, "Control+z");
  await expect(toast(room)).toHaveText("Rien à annuler.");
});
