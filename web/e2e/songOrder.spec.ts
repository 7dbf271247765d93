// A song's order changed from its chips (dragged, moved with keys, a chip taken out, a section
// added again) goes on air in that order.
import type { Page } from "@playwright/test";
import {
  expect,
  expectOnAir,
  pressOnRoom,
  selectItem,
  slideCards,
  test,
} from "./controlRoomFixtures";

const chips = (room: Page) => room.locator("[data-song-order] [data-order-chip]");

async function chipLabels(room: Page): Promise<string[]> {
  const labels = await chips(room).evaluateAll((els) =>
    els.map((el) => el.getAttribute("aria-label") ?? ""),
  );
  return labels.map((l) => l.replace(/, \d+ sur \d+$/, ""));
}

test("a reordered song goes on air in its new order", async ({ room, output }) => {
  await selectItem(room, "Tu es la lumière");
  const demoOrder = [
    "Couplet 1",
    "Pré-refrain",
    "Refrain",
    "Couplet 2",
    "Pré-refrain",
    "Refrain",
    "Pont",
    "Refrain",
  ];
  await expect.poll(() => chipLabels(room)).toEqual(demoOrder);

  // The bridge dragged to the front.
  await chips(room).nth(6).dragTo(chips(room).nth(0));
  await expect.poll(() => chipLabels(room)).toEqual(["Pont", ...demoOrder.slice(0, 6), "Refrain"]);

  // Couplet 1 moved one place on with the keys, keeping the focus; the last refrain taken out.
  await chips(room).nth(1).focus();
  await room.keyboard.press("Alt+ArrowRight");
  await expect(chips(room).nth(2)).toBeFocused();
  await chips(room).nth(7).focus();
  await room.keyboard.press("Delete");
  // A repeat: the first verse again at the end.
  await room.locator('[data-add-section="Couplet 1"]').click();
  const order = [
    "Pont",
    "Pré-refrain",
    "Couplet 1",
    "Refrain",
    "Couplet 2",
    "Pré-refrain",
    "Refrain",
    "Couplet 1",
  ];
  await expect.poll(() => chipLabels(room)).toEqual(order);
  await expect(slideCards(room)).toHaveCount(order.length);

  const firstLines: Record<string, string> = {
    Pont: "Gloire, gloire, à celui qui vient",
    "Pré-refrain": "Et mon cœur se lève",
    "Couplet 1": "Au petit matin",
    Refrain: "Tu es la lumière au milieu de la nuit",
    "Couplet 2": "Quand le vent se lève",
  };
  await slideCards(room).nth(0).click();
  for (const [i, label] of order.entries()) {
    if (i > 0) await pressOnRoom(room, "ArrowRight");
    await expectOnAir(output, firstLines[label]);
  }
});

test("the palette's entry hands the keys to the song's order", async ({ room }) => {
  await selectItem(room, "Tu es la lumière");
  await pressOnRoom(room, "Control+k");
  const palette = room.getByRole("dialog", { name: "Palette de commandes" });
  await room.keyboard.type("ordre du chant");
  await expect(palette.getByRole("option").first()).toHaveText(/Ordre du chant/);
  await room.keyboard.press("Enter");
  await expect(palette).toHaveCount(0);
  await expect(chips(room).nth(0)).toBeFocused();
  await room.keyboard.press("Alt+ArrowRight");
  await expect
    .poll(async () => (await chipLabels(room)).slice(0, 2))
    .toEqual(["Pré-refrain", "Couplet 1"]);
});
