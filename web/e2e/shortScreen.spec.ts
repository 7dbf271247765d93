// The room on a 1366 × 768 screen, the most common projector laptop: what the operator needs
// during a service is on screen without scrolling, and what was just added comes into view.
import {
  expect,
  expectOnAir,
  programmeRows,
  ROOM_VIEWPORT,
  seedSongs,
  selectItem,
  slideCards,
  test,
} from "./controlRoomFixtures";

test.use({ viewport: ROOM_VIEWPORT });

test("the stage message box and its Retirer are visible with a song on air", async ({
  room,
  output,
}) => {
  await selectItem(room, "Tu es la lumière");
  await slideCards(room).nth(0).click();
  await expectOnAir(output, "Au petit matin");
  const stage = room.getByRole("region", { name: "Retour scène" });
  await stage
    .getByRole("textbox", { name: "Message flash" })
    .fill("On reprend le refrain deux fois");
  await stage.getByRole("textbox", { name: "Message flash" }).press("Enter");
  await room.screenshot({ path: test.info().outputPath("room-1366.png") });
  await expect(stage.locator("[data-stage-message]")).toBeInViewport({ ratio: 1 });
  await expect(stage.getByRole("button", { name: "Retirer" })).toBeInViewport({ ratio: 1 });
  await expect(stage.getByRole("button", { name: "Remettre à zéro" })).toBeInViewport({ ratio: 1 });
  await room.screenshot({ path: test.info().outputPath("room-1366.png") });
});

test("a new programme row and a new library row scroll into view", async ({ room }) => {
  await seedSongs(room, 40);
  for (let added = 1; added <= 4; added++) {
    await room.getByRole("button", { name: "Annonce", exact: true }).click();
    await expect(programmeRows(room)).toHaveCount(5 + added);
    await expect(programmeRows(room).last()).toBeInViewport({ ratio: 0.9 });
  }
  // "Nouvelle annonce" sorts after the forty "Cantique" rows: below the library's fold.
  const newRows = room.locator("[data-library-row]").filter({ hasText: "Nouvelle annonce" });
  await expect(newRows.first()).toBeInViewport({ ratio: 1 });
});
