// Undo and redo of library edits through the store: records written back, the toast naming the
// edit, what is on air left alone.

import { afterEach, describe, expect, it, vi } from "vitest";
import { closeRooms, item, openRoom, type Room } from "./testing/openRoom";

afterEach(() => {
  closeRooms();
  vi.restoreAllMocks();
});

const room3 = () =>
  openRoom({
    items: [item("a", 2, { title: "Amazing Grace" }), item("b", 1), item("c", 1)],
    programme: ["a", "b", "a"],
  });

describe("undo and redo", () => {
  it("brings a deleted item back in the library and at its programme positions, then removes it again", async () => {
    const room = await room3();
    const s = room.state;
    s().select("b");
    await s().deleteItem("a");
    expect(s().programme.itemIds).toEqual(["b"]);

    expect(await s().undo()).toBe(true);
    expect(s().toast?.text).toBe("Annulé : suppression de « Amazing Grace »");
    expect(s().items.a.title).toBe("Amazing Grace");
    expect(s().programme.itemIds).toEqual(["a", "b", "a"]);
    expect(s().selectedId).toBe("a");
    expect((await room.db.item("a"))?.title).toBe("Amazing Grace");
    expect((await room.db.programme("main"))?.itemIds).toEqual(["a", "b", "a"]);

    expect(await s().redo()).toBe(true);
    expect(s().toast?.text).toBe("Rétabli : suppression de « Amazing Grace »");
    expect(s().items.a).toBeUndefined();
    expect(s().programme.itemIds).toEqual(["b"]);
    expect(await room.db.item("a")).toBeUndefined();
  });

  it.each([
    {
      note: "a rename",
      edit: (s: Room["state"]) => s().saveItem({ ...s().items.b, title: "Renommé" }),
      label: "modification de « Renommé »",
    },
    {
      note: "a removal from the programme",
      edit: (s: Room["state"]) => s().removeFromProgramme(1),
      label: "retrait de « Item b » du programme",
    },
    {
      note: "a move",
      edit: (s: Room["state"]) => s().moveProgramme(0, 2),
      label: "déplacement de « Amazing Grace »",
    },
    {
      note: "an item added",
      edit: (s: Room["state"]) => s().addToProgramme("c"),
      label: "ajout de « Item c » au programme",
    },
  ])("undoes $note and names it", async ({ edit, label }) => {
    const room = await room3();
    const s = room.state;
    const before = { items: s().items, programme: s().programme.itemIds };
    await edit(s);
    await s().undo();
    expect(s().toast?.text).toBe(`Annulé : ${label}`);
    expect(s().items).toEqual(before.items);
    expect(s().programme.itemIds).toEqual(before.programme);
  });

  it("leaves what is on air as it is", async () => {
    const room = await room3();
    const s = room.state;
    s().goLive("a", 1);
    await s().saveItem({ ...s().items.a, title: "Grâce infinie" });
    const live = s().live;
    const published = room.sync.published.length;
    await s().undo();
    expect(s().items.a.title).toBe("Amazing Grace");
    expect(s().live).toBe(live);
    expect(room.sync.published).toHaveLength(published);
  });

  it("undoes plan changes in order, back to the plan that was open", async () => {
    const room = await room3();
    const s = room.state;
    await s().createPlan("Mariage Dupont");
    await s().addToProgramme("c");
    await s().renamePlan(s().programme.id, "Mariage Martin");
    await s().undo();
    expect(s().toast?.text).toBe("Annulé : renommage du programme « Mariage Dupont »");
    expect(room.sync.last?.plan).toBe("Mariage Dupont");
    await s().undo();
    await s().undo();
    expect(s().toast?.text).toBe("Annulé : création du programme « Mariage Dupont »");
    expect(s().programme.id).toBe("main");
    expect(s().otherPlans).toEqual([]);
    expect((await room.db.allProgrammes()).map((p) => p.id)).toEqual(["main"]);
    expect(await room.db.getSetting("programme.current", null)).toBe("main");
    await s().redo();
    await s().redo();
    expect(s().programme).toMatchObject({ name: "Mariage Dupont", itemIds: ["c"] });
  });

  it("keeps at least 50 steps", async () => {
    const room = await room3();
    const s = room.state;
    for (let i = 0; i < 60; i++) await s().addToProgramme("c");
    for (let i = 0; i < 60; i++) expect(await s().undo()).toBe(true);
    expect(s().programme.itemIds).toEqual(["a", "b", "a"]);
  });

  it("says when there is nothing to undo or redo, and a failed write keeps the step", async () => {
    const room = await room3();
    const s = room.state;
    expect(await s().undo()).toBe(false);
    expect(s().toast?.text).toBe("Rien à annuler.");
    expect(await s().redo()).toBe(false);
    expect(s().toast?.text).toBe("Rien à rétablir.");

    await s().deleteItem("b");
    const write = vi.spyOn(room.db, "writeTogether").mockRejectedValueOnce(new Error("quota"));
    expect(await s().undo()).toBe(false);
    expect(s().toast).toMatchObject({
      text: "Annulation impossible : la bibliothèque n'a pas pu être écrite.",
      tone: "warn",
    });
    expect(s().items.b).toBeUndefined();
    write.mockRestore();
    expect(await s().undo()).toBe(true);
    expect(s().items.b).toBeDefined();
  });

  it("a restored backup leaves nothing to undo", async () => {
    const room = await room3();
    const s = room.state;
    const backup = await s().backupLibrary();
    await s().deleteItem("b");
    await s().restoreLibrary(backup);
    expect(await s().undo()).toBe(false);
    expect(s().items.b).toBeDefined();
  });
});
