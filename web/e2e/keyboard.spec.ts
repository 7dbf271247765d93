// The room's keys as an operator uses them between fields: Escape leaves a field, a sent stage
// message and a chosen list give the keys back, and ← and → cross item boundaries, with "Suivant"
// showing where → goes.
import type { Browser, Page } from "@playwright/test";
import {
  expect,
  expectOnAir,
  pressOnRoom,
  selectItem,
  slideCards,
  test,
} from "./controlRoomFixtures";
import type { RelayServer } from "./relayServer";

async function stageDisplay(browser: Browser, relay: RelayServer): Promise<Page> {
  const context = await browser.newContext({ serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(relay.base + "/stage");
  return page;
}

/** The song's first slide on air, with the editor on the song. */
async function songOnAir(room: Page, output: Page) {
  await selectItem(room, "Tu es la lumière");
  await slideCards(room).nth(0).click();
  await expectOnAir(output, "Au petit matin");
}

type Field = {
  name: string;
  open?: (room: Page) => Promise<unknown>;
  field: (room: Page) => ReturnType<Page["getByRole"]>;
};

const fields: Field[] = [
  {
    name: "the stage message",
    field: (room) => room.getByRole("textbox", { name: "Message flash" }),
  },
  {
    name: "the library search",
    field: (room) => room.getByRole("searchbox", { name: "Rechercher dans la bibliothèque" }),
  },
  {
    name: "the Bible reference",
    open: (room) => room.getByRole("button", { name: "Bible", exact: true }).click(),
    field: (room) => room.getByRole("textbox", { name: "Référence biblique" }),
  },
  {
    name: "the item's title",
    field: (room) => room.locator("[data-item-editor]").getByLabel("Titre"),
  },
];

for (const { name, open, field } of fields) {
  test(`Escape leaves ${name}, keeps its text, and → moves on`, async ({ room, output }) => {
    await songOnAir(room, output);
    await open?.(room);
    const input = field(room);
    await input.click();
    await room.keyboard.type(" b");
    const typed = await input.inputValue();
    await room.keyboard.press("Escape");
    await expect(input).not.toBeFocused();
    await expect(input).toHaveValue(typed);
    // The first Escape left the field and cleared nothing.
    await room.keyboard.press("ArrowRight");
    await expectOnAir(output, "Et mon cœur se lève");
    await room.keyboard.press(" ");
    await expectOnAir(output, "au milieu de la nuit");
  });
}

test("a sent stage message and a chosen transition give the keys back to the room", async ({
  room,
  output,
}) => {
  await songOnAir(room, output);
  const message = room.getByRole("textbox", { name: "Message flash" });
  await message.fill("On reprend le refrain");
  await message.press("Enter");
  await expect(room.locator("[data-stage-message]")).toContainText("On reprend le refrain");
  await expect(message).not.toBeFocused();
  await room.keyboard.press(" ");
  await expectOnAir(output, "Et mon cœur se lève");

  const transition = room.getByRole("combobox", { name: "Transition" });
  await transition.selectOption("cut");
  await room.keyboard.press("ArrowRight");
  await expectOnAir(output, "au milieu de la nuit");
  await expect(transition).toHaveValue("cut");

  // A clicked button keeps no hold on Space either.
  await room.getByRole("button", { name: "Logo", exact: true }).click();
  await room.getByRole("button", { name: "Logo", exact: true }).click();
  await room.keyboard.press(" ");
  await expectOnAir(output, "Quand le vent se lève");
  await expect(output.locator("[data-logo-screen]")).toHaveCount(0);
});

test("at an item's end Suivant shows the next item's first slide; → goes there and ← comes back", async ({
  browser,
  relay,
  room,
  output,
}) => {
  const stage = await stageDisplay(browser, relay);
  await songOnAir(room, output);
  await room.keyboard.press("8");
  await expectOnAir(output, "au milieu de la nuit");
  const next = room.getByRole("region", { name: "Direct : Suivant" });
  await expect(next).not.toContainText("Fin de l'élément");
  await expect(next).toContainText("Car Dieu a tant aimé le monde");
  await expect(stage.locator("[data-stage-next]")).toContainText("Car Dieu a tant aimé le monde");

  await pressOnRoom(room, "ArrowRight");
  await expectOnAir(output, "Car Dieu a tant aimé le monde");
  await pressOnRoom(room, "ArrowLeft");
  await expectOnAir(output, "au milieu de la nuit");
  await expect(slideCards(room).nth(7)).toHaveAttribute("data-live", "true");
  await expect(stage.locator("[data-stage-next]")).toContainText("Car Dieu a tant aimé le monde");
});
