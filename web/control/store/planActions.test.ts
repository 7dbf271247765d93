// Service plans: made, renamed, copied, switched and deleted, kept across a restart and a backup,
// and named on the remotes.

import { afterEach, describe, expect, it, vi } from "vitest";
import type { ControlStore } from "./controlState";
import { closeRooms, item, openRoom, type Room } from "./testing/openRoom";

afterEach(() => {
  closeRooms();
  vi.restoreAllMocks();
});

const names = (s: ControlStore) =>
  [s.programme, ...s.otherPlans].map((p) => `${p.name}:${p.itemIds.join("")}`).sort();

async function roomWithPlans(confirm = () => true): Promise<Room> {
  return openRoom({
    items: [item("a", 1), item("b", 2)],
    programme: ["a", "b"],
    deps: { confirm },
  });
}

describe("service plans", () => {
  it("creates, renames, copies and switches plans, kept across a restart", async () => {
    const room = await roomWithPlans();
    const s = room.state;
    expect(await s().createPlan()).toBe(true);
    expect(s().programme).toMatchObject({ name: "Nouveau programme", itemIds: [] });
    expect(await s().addToProgramme("b")).toBe(true);
    expect(await s().renamePlan(s().programme.id, "  Culte du 10   janvier ")).toBe(true);
    expect(s().live.plan).toBe("Culte du 10 janvier");
    expect(room.sync.last?.plan).toBe("Culte du 10 janvier");
    expect(await s().duplicatePlan(s().programme.id)).toBe(true);
    expect(s().programme.name).toBe("Culte du 10 janvier (copie)");
    expect(await s().createPlan()).toBe(true);
    expect(s().programme.name).toBe("Nouveau programme");
    expect(names(s())).toEqual([
      "Culte du 10 janvier (copie):b",
      "Culte du 10 janvier:b",
      "Nouveau programme:",
      "Test:ab",
    ]);
    const main = s().otherPlans.find((p) => p.id === "main")!;
    expect(await s().switchPlan(main.id)).toBe(true);
    // The first item of the plan opened is selected; the remotes see its name.
    expect(s().selectedId).toBe("a");
    expect(room.sync.last?.plan).toBe("Test");

    const again = await openRoom({ indexedDB: room.indexedDB });
    expect(names(again.state())).toEqual(names(s()));
    expect(again.state().programme.id).toBe("main");
    expect(again.state().live.plan).toBe("Test");
  });

  it("refuses a blank name and keeps the old one", async () => {
    const room = await roomWithPlans();
    expect(await room.state().renamePlan("main", "   ")).toBe(false);
    expect(room.state().programme.name).toBe("Test");
  });

  it("deletes a plan once confirmed, opening the most recent other; never the only one", async () => {
    const confirm = vi.fn(() => false);
    const room = await roomWithPlans(confirm);
    const s = room.state;
    expect(await s().deletePlan("main")).toBe(false);
    await s().createPlan("Mariage Dupont");
    room.tick();
    await s().createPlan("Vide");
    await s().switchPlan("main");
    // Refused by the operator: nothing changes.
    expect(await s().deletePlan("main")).toBe(false);
    expect(confirm).toHaveBeenCalledWith(
      "Supprimer le programme « Test » (2 éléments) ? Les éléments restent dans la bibliothèque.",
    );
    confirm.mockReturnValue(true);
    expect(await s().deletePlan("main")).toBe(true);
    expect(s().programme.name).toBe("Vide");
    // An empty plan goes without a question.
    confirm.mockClear();
    expect(await s().deletePlan(s().programme.id)).toBe(true);
    expect(confirm).not.toHaveBeenCalled();
    expect(names(s())).toEqual(["Mariage Dupont:"]);
    expect((await room.db.allProgrammes()).map((p) => p.name)).toEqual(["Mariage Dupont"]);
  });

  it("deleting an item takes it out of every plan", async () => {
    const room = await roomWithPlans();
    const s = room.state;
    await s().duplicatePlan("main");
    await s().addToProgramme("a");
    expect(await s().deleteItem("a")).toBe(true);
    expect(names(s())).toEqual(["Test (copie):b", "Test:b"]);
    expect((await room.db.allProgrammes()).map((p) => p.itemIds)).toEqual([["b"], ["b"]]);
  });

  it("a failed write changes nothing", async () => {
    const room = await roomWithPlans();
    const s = room.state;
    vi.spyOn(room.db, "writeTogether").mockRejectedValue(new Error("QuotaExceededError"));
    const before = { programme: s().programme, otherPlans: s().otherPlans, live: s().live };
    expect(await s().createPlan()).toBe(false);
    expect(await s().renamePlan("main", "Autre")).toBe(false);
    expect(s()).toMatchObject(before);
  });

  it("a backup carries every plan and which one is open", async () => {
    const room = await roomWithPlans();
    const s = room.state;
    await s().createPlan("Mariage Dupont");
    await s().addToProgramme("b");
    const backup = await s().backupLibrary();
    expect(backup.playlists.map((p) => p.name).sort()).toEqual(["Mariage Dupont", "Test"]);
    await s().switchPlan("main");
    await s().deletePlan(s().otherPlans[0].id);

    const other = await openRoom();
    expect(await other.state().restoreLibrary(backup)).toBe(true);
    expect(other.state().programme).toMatchObject({ name: "Mariage Dupont", itemIds: ["b"] });
    expect(names(other.state())).toEqual(["Mariage Dupont:b", "Test:ab"]);
    expect(other.sync.last?.plan).toBe("Mariage Dupont");
  });
});
