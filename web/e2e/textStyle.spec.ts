// An item's text style set in its editor shows on the projection: larger, aligned left and in the
// lower third for an announcement; a song made smaller, then moved low while on air.
import type { Page } from "@playwright/test";
import { expect, expectOnAir, selectItem, slideCards, test } from "./controlRoomFixtures";

/** The newest slide on the projection: its column's layout and its first text's size. */
function shownText(output: Page) {
  return output.evaluate(() => {
    const layers = document.querySelectorAll(
      '[data-composition="main"] > [data-layer]:not([data-layer^="{"])',
    );
    const column = layers[layers.length - 1]?.querySelector<HTMLElement>("[data-slide-kind]");
    if (!column) return null;
    const style = getComputedStyle(column);
    const first = column.firstElementChild as HTMLElement;
    const text = first.getBoundingClientRect();
    return {
      align: style.textAlign,
      justify: style.justifyContent,
      fontSize: getComputedStyle(first).fontSize,
      left: text.left / innerWidth,
      bottom: column.getBoundingClientRect().bottom / innerHeight,
      top: text.top / innerHeight,
    };
  });
}

test("an item's text style shows on the projection", async ({ room, output }) => {
  await selectItem(room, "Bienvenue");
  const style = room.getByRole("group", { name: "Style du texte" });
  await style.getByRole("button", { name: "Texte plus grand" }).click();
  await expect(style.locator("[data-size-step]")).toHaveText("+1");
  await style.getByRole("button", { name: "Texte plus grand" }).click();
  await expect(style.getByRole("button", { name: "Texte plus grand" })).toBeDisabled();
  await style.getByRole("button", { name: "Aligner à gauche" }).click();
  await style.getByRole("button", { name: "Texte dans le tiers bas de l'écran" }).click();
  await expect(
    style.getByRole("button", { name: "Texte dans le tiers bas de l'écran" }),
  ).toHaveAttribute("aria-pressed", "true");

  await slideCards(room).nth(0).click();
  await expectOnAir(output, "Bienvenue à la maison");
  await expect
    .poll(() => shownText(output))
    .toMatchObject({
      align: "left",
      justify: "flex-end",
      fontSize: expect.stringMatching(/^155\.5\d*px$/),
    });
  const notice = (await shownText(output))!;
  // At the left edge and low on the screen, above the bottom margin.
  expect(notice.left).toBeLessThan(0.15);
  expect(notice.top).toBeGreaterThan(0.45);
  expect(notice.bottom).toBeGreaterThan(0.85);
  expect(notice.bottom).toBeLessThan(0.95);

  await selectItem(room, "Tu es la lumière");
  await style.getByRole("button", { name: "Texte plus petit" }).click();
  await expect(style.locator("[data-size-step]")).toHaveText("−1");
  await slideCards(room).nth(0).click();
  await expectOnAir(output, "Au petit matin");
  await expect
    .poll(() => shownText(output))
    .toMatchObject({ align: "center", justify: "center", fontSize: "66px" });

  // Changed on air: the same slide moves down in place.
  await style.getByRole("button", { name: "Texte dans le tiers bas de l'écran" }).click();
  await expect
    .poll(() => shownText(output))
    .toMatchObject({ justify: "flex-end", fontSize: "55px" });
  expect((await shownText(output))!.top).toBeGreaterThan(0.55);
});
