// Buttons that create something create it once: a double click (whose second click also comes
// while the first is being saved) adds one item. After each double click a single click on
// "Annonce" goes through the same library queue: had the double click queued a second creation,
// the count would show it by then.
import type { Page } from "@playwright/test";
import { expect, programmeRow, selectItem, test } from "./controlRoomFixtures";

const count = (room: Page) => room.locator("[data-programme-count]");
const centre = (room: Page) => room.getByRole("region", { name: "Panneau central" });
const editorTitle = (room: Page) => room.locator("[data-item-editor]").getByLabel("Titre");
const tabButton = (room: Page, name: string) =>
  room.getByRole("banner").getByRole("button", { name, exact: true });
const programmeButton = (room: Page, name: string) =>
  room.getByRole("region", { name: "Programme", exact: true }).getByRole("button", {
    name,
    exact: true,
  });

async function openPassage(room: Page, reference: string) {
  await tabButton(room, "Bible").click();
  await centre(room).getByRole("textbox", { name: "Référence biblique" }).fill(reference);
  await centre(room).getByRole("textbox", { name: "Référence biblique" }).press("Enter");
}

type Case = {
  name: string;
  prepare: (room: Page) => Promise<unknown>;
  button: (room: Page) => ReturnType<Page["getByRole"]>;
  /** The editor's title once created, when the new item is shown in the centre. */
  shows?: string;
};

const cases: Case[] = [
  {
    name: "Annonce, from the media tab",
    prepare: (room) => tabButton(room, "Fonds & médias").click(),
    button: (room) => programmeButton(room, "Annonce"),
    shows: "Nouvelle annonce",
  },
  {
    name: "Rebours, from the Bible tab",
    prepare: (room) => tabButton(room, "Bible").click(),
    button: (room) => programmeButton(room, "Rebours"),
    shows: "Compte à rebours 5 min",
  },
  {
    name: "the Bible tab's Programme",
    prepare: (room) => openPassage(room, "Jn 3:16"),
    button: (room) => centre(room).getByRole("button", { name: "Programme", exact: true }),
    shows: "Jean 3:16 · LSG + KJV",
  },
  {
    name: "the paste dialog's create",
    prepare: async (room) => {
      await programmeButton(room, "Coller").click();
      await room
        .getByRole("textbox", { name: "Texte à découper" })
        .fill("Mon chant\n\nLigne un\nLigne deux");
    },
    button: (room) => room.getByRole("button", { name: "Créer les diapositives" }),
    shows: "Mon chant",
  },
  {
    name: "the library's Ajouter au programme",
    prepare: (room) => room.locator("[data-library-row]").filter({ hasText: "Bienvenue" }).hover(),
    button: (room) =>
      room
        .locator("[data-library-row]")
        .filter({ hasText: "Bienvenue" })
        .getByRole("button", { name: "Ajouter au programme" }),
  },
  {
    name: "the editor's Programme, for an item out of the programme",
    prepare: async (room) => {
      await selectItem(room, "Bienvenue");
      await programmeRow(room, "Bienvenue").hover();
      await programmeRow(room, "Bienvenue")
        .getByRole("button", { name: "Retirer du programme" })
        .click();
      await expect(count(room)).toHaveText("4");
    },
    button: (room) => centre(room).getByRole("button", { name: "Programme", exact: true }),
  },
];

for (const { name, prepare, button, shows } of cases) {
  test(`a double click on ${name} creates one`, async ({ room }) => {
    await prepare(room);
    const before = Number(await count(room).textContent());
    await button(room).dblclick();
    await expect(count(room)).toHaveText(String(before + 1));
    if (shows) await expect(editorTitle(room)).toHaveValue(shows);
    await programmeButton(room, "Annonce").click();
    await expect(count(room)).toHaveText(String(before + 2));
    await expect(editorTitle(room)).toHaveValue("Nouvelle annonce");
    await expect(count(room)).toHaveText(String(before + 2));
  });
}

test("a passage put in the programme twice has one library entry", async ({ room }) => {
  const entries = room.locator("[data-library-row]").filter({ hasText: "Jean 3:16 · LSG + KJV" });
  for (let i = 0; i < 2; i++) {
    await openPassage(room, "Jn 3:16");
    await centre(room).getByRole("button", { name: "Programme", exact: true }).click();
    await expect(editorTitle(room)).toHaveValue("Jean 3:16 · LSG + KJV");
  }
  await expect(programmeRow(room, "Jean 3:16 · LSG + KJV")).toHaveCount(2);
  await expect(entries).toHaveCount(1);
});
