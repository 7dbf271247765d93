// The relay link: starting and restarting, the welcome, standby and take-over, and the
// remotes' commands.

import { IDBFactory } from "fake-indexeddb";
import { afterEach, describe, expect, it, vi } from "vitest";
import { defaultLiveState, type Background, type LiveState } from "../../sync/liveState";
import type { Command } from "../../sync/commands";
import { parseMessage } from "../../sync/messages";
import { summarizeItem } from "../library/itemSummary";
import { KEPT_ITEM_ID, LOOK_SETTING, type Item } from "../library/records";
import { STANDBY_REFUSAL } from "./controlState";
import { createControlStore } from "./controlStore";
import { closeRooms, item, onAir, openLibrary, openRoom, type Room } from "./testing/openRoom";
import { RecordingSync } from "./testing/recordingSync";

afterEach(() => {
  closeRooms();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const preset = (id: string): Background => ({ type: "preset", id });

describe("first start and restart", () => {
  it("seeds the five demonstration items, the programme and the two Bibles once", async () => {
    const room = await openRoom();
    const { items, programme, bibles, selectedId, ready } = room.state();
    expect(ready).toBe(true);
    expect(programme.name).toBe("Culte du dimanche");
    const shown = programme.itemIds.map((id) => items[id]);
    expect(shown.map((i) => `${i.kind}: ${i.title} (${i.slides.length})`)).toEqual([
      "countdown: Le culte commence dans 5 min (1)",
      "announcement: Bienvenue (2)",
      "song: Tu es la lumière (8)",
      "scripture: Jean 3:16-18 · LSG + KJV (3)",
      "scripture: Psaumes 23:1-4 · LSG + KJV (4)",
    ]);
    expect(selectedId).toBe(programme.itemIds[0]);
    expect(bibles.map((b) => b.code)).toEqual(["KJV", "LSG"]);
    expect(shown[0].slides[0]).toMatchObject({
      label: "5:00",
      title: "Le culte commence dans",
      countdownSec: 300,
      text: { lines: [] },
      background: preset("midnight"),
    });
    expect(shown[1].slides.map((s) => s.background)).toEqual([preset("dawn"), preset("dawn")]);
    expect(shown[3].slides.every((s) => s.dualLayout === "split")).toBe(true);
    expect(shown[4].slides.every((s) => s.dualLayout === "stacked")).toBe(true);

    const again = await openRoom({ indexedDB: room.indexedDB });
    expect(Object.keys(again.state().items).sort()).toEqual(Object.keys(items).sort());
    expect(again.state().programme).toEqual(programme);
    expect(await again.db.countItems()).toBe(5);
  });

  it("fills an emptied library again at the next start and replaces its programme", async () => {
    const room = await openRoom();
    const s = room.state;
    const old = [...s().programme.itemIds];
    for (const id of old) await s().deleteItem(id);
    await s().addBible({ code: "LSG", name: "Ma LSG", lang: "fr", source: "Import", books: {} });
    expect(s().programme.itemIds).toEqual([]);

    const again = await openRoom({ indexedDB: room.indexedDB });
    const { items, programme, bibles } = again.state();
    expect(Object.keys(items)).toHaveLength(5);
    expect(programme.name).toBe("Culte du dimanche");
    expect(programme.itemIds.map((id) => items[id]?.title)).toEqual([
      "Le culte commence dans 5 min",
      "Bienvenue",
      "Tu es la lumière",
      "Jean 3:16-18 · LSG + KJV",
      "Psaumes 23:1-4 · LSG + KJV",
    ]);
    expect(programme.itemIds.some((id) => old.includes(id))).toBe(false);
    expect(bibles.map((b) => `${b.code}:${b.name}`)).toEqual([
      "KJV:King James Version",
      "LSG:Ma LSG",
    ]);
  });

  it("publishes nothing before the welcome; to a relay that holds nothing, its start-up record unchanged", async () => {
    const room = await openRoom();
    expect(room.sync.published).toHaveLength(0);
    const startUp = room.state().live;
    room.tick();
    room.sync.deliver({ type: "welcome", controlConnected: true, clients: 2, state: null });
    room.sync.deliver({ type: "welcome", controlConnected: true, clients: 2, state: null });
    expect(room.sync.published).toEqual([startUp, startUp]);
  });

  it("restores only the look after a restart", async () => {
    const room = await openRoom();
    const s = room.state;
    const song = s().programme.itemIds[2];
    s().setTransition("zoom");
    s().toggleDualLook(false);
    s().setBackground({ type: "color", color: "#102030" });
    s().setBrand("Église", "Soyez les bienvenus");
    s().goLive(song, 1);
    s().toggleBlackout(true);
    s().setStageMessage("On termine");
    s().timer("start");
    const look = {
      background: { type: "color", color: "#102030" },
      transition: "zoom",
      dualLook: false,
      brand: { name: "Église", tagline: "Soyez les bienvenus" },
    };
    await vi.waitFor(async () =>
      expect(await room.db.getSetting(LOOK_SETTING, null)).toEqual(look),
    );

    const again = await openRoom({ indexedDB: room.indexedDB });
    const live = again.state().live;
    expect(live).toMatchObject({
      ...look,
      program: null,
      next: null,
      blackout: false,
      logo: false,
      item: null,
      index: -1,
      stage: { message: "", timer: { running: false, startedAt: null, elapsedMs: 0 } },
    });
    expect(again.state().liveItemId).toBeNull();
  });

  it("refreshes the room's information in cloud mode, ignoring its failure", async () => {
    const db = openLibrary(new IDBFactory());
    const refreshRoomInfo = vi.fn(() => Promise.reject(new Error("offline")));
    const sync = new RecordingSync();
    const store = createControlStore({
      db,
      connect: () => sync,
      isCloudMode: () => true,
      refreshRoomInfo,
    });
    await Promise.all([store.getState().init(), store.getState().init()]);
    expect(refreshRoomInfo).toHaveBeenCalledTimes(1);
    expect(store.getState().ready).toBe(true);
  });

  it("stays on its loading screen when the database fails", async () => {
    const room = await openRoom({ init: false });
    vi.spyOn(room.db, "countItems").mockRejectedValue(new Error("blocked"));
    await room.state().init();
    expect(room.state().ready).toBe(false);
    expect(room.sync.published).toHaveLength(0);
  });

  it("changes the store only, without publishing, before start-up", async () => {
    const room = await openRoom({ init: false });
    room.state().toggleLogo();
    expect(room.state().live.logo).toBe(true);
    expect(room.sync.published).toHaveLength(0);
  });

  it("mirrors the sync client's status and client count", async () => {
    const room = await openRoom();
    room.sync.setStatus("online", 3);
    expect(room.state().link).toEqual({ status: "online", clients: 3 });
    room.sync.setStatus("local", 0);
    expect(room.state().link).toEqual({ status: "local", clients: 0 });
  });
});

describe("back on the relay, and a second control room", () => {
  const welcome = (state: LiveState | null, active?: boolean) => ({
    type: "welcome" as const,
    controlConnected: true,
    clients: 1,
    state,
    ...(active === undefined ? {} : { active }),
  });

  /** The record another room (or this one before a reload) left on air: `a` at slide 1. */
  function showOnAir(a: Item, at = 99_000): LiveState {
    return {
      ...defaultLiveState(at),
      program: { ...a.slides[1], background: preset("ocean") },
      next: a.slides[2] ?? null,
      programAt: at - 5_000,
      item: summarizeItem(a),
      index: 1,
      stage: { message: "Bis", timer: { running: true, startedAt: at - 60_000, elapsedMs: 0 } },
      background: preset("dawn"),
      transition: "cut",
      dualLook: false,
    };
  }

  it("a room that starts takes what is on air as its own, publishes nothing, and carries on from it", async () => {
    const a = item("a", 3);
    const room = await openRoom({ items: [a], programme: ["a"] });
    const kept = showOnAir(a);
    room.sync.deliver(welcome(kept, true));
    expect(room.sync.published).toHaveLength(0);
    expect(room.state().live).toEqual(kept);
    expect(onAir(room)).toBe("a@1:a1");
    // A welcome after a reconnection, the relay holding the same record: the same record again.
    room.sync.deliver(welcome(kept, true));
    expect(room.sync.published).toEqual([kept]);
    // The operator's first action continues the show, stamped above the relay's clock.
    room.state().next();
    expect(room.sync.last).toMatchObject({
      program: { id: "a2" },
      index: 2,
      stage: kept.stage,
      background: kept.background,
      transition: "cut",
      dualLook: false,
      updatedAt: 99_000,
    });
  });

  it("carries on from an item its library lacks: the relayed item, else the record's own slides", async () => {
    const foreign = item("x", 4);
    const room = await openRoom({ items: [item("a", 2)], programme: ["a"] });
    room.sync.deliver(welcome(showOnAir(foreign), true));
    // Before the full item arrives: the slides on air and next in full.
    expect(room.state().liveItemId).toBe(KEPT_ITEM_ID);
    expect(room.state().items[KEPT_ITEM_ID].slides.map((s) => s.id)).toEqual([
      "x0",
      "x1",
      "x2",
      "x3",
    ]);
    room.sync.deliver({ type: "liveItem", item: { ...foreign } });
    expect(room.state().items[KEPT_ITEM_ID].slides[3]).toEqual(foreign.slides[3]);
    room.state().next();
    room.state().next();
    expect(onAir(room)).toBe(`${KEPT_ITEM_ID}@3:x3`);
    room.state().prev();
    expect(onAir(room)).toBe(`${KEPT_ITEM_ID}@2:x2`);
    expect((await room.state().backupLibrary()).items.map((i) => i.id)).toEqual(["a"]);
  });

  it("after a reconnection takes what the relay applied while it was away", async () => {
    const room = await openRoom({ items: [item("a", 2)], programme: ["a"] });
    room.state().goLive("a", 1);
    const own = room.state().live;
    const published = room.sync.published.length;
    const kept = { ...own, program: null, next: null, index: -1, logo: true, updatedAt: 99_000 };
    room.sync.deliver(welcome(kept));
    expect(room.state().live).toEqual(kept);
    expect(room.sync.published).toHaveLength(published);
    // Clear left the live item where it was: next starts it again, stamped no lower than the
    // relay's clock made the record (the store's clock is behind it here).
    room.state().next();
    expect(onAir(room)).toBe("a@0:a0");
    expect(room.sync.last?.updatedAt).toBe(99_000);
  });

  it("on standby mirrors what is on air, refuses live actions and publishes nothing", async () => {
    const a = item("a", 3);
    const room = await openRoom({ items: [a, item("b", 1)], programme: ["a", "b"] });
    room.sync.deliver(welcome(showOnAir(a), false));
    expect(room.state()).toMatchObject({ active: false, otherOnAir: true });
    expect(onAir(room)).toBe("a@1:a1");
    const moved = { ...showOnAir(a, 99_500), program: a.slides[2], next: null, index: 2 };
    room.sync.deliver({ type: "state", state: moved });
    room.sync.deliver({ type: "state", state: showOnAir(a, 99_100) }); // older: dropped
    expect(room.state().live).toEqual(moved);

    room.state().goLive("b", 0);
    room.state().next();
    room.state().toggleBlackout(true);
    room.state().setStageMessage("Ici");
    room.state().timer("reset");
    expect(room.state().showScripture("Jn 3:16")).toBe(false);
    expect(room.state().toast?.text).toBe(STANDBY_REFUSAL);
    expect(room.state().live).toEqual(moved);
    expect(room.sync.published).toHaveLength(0);
    expect(room.sync.liveItems).toHaveLength(0);
  });

  it("takes over from exactly what is on air, under a stamp above the other room's", async () => {
    const a = item("a", 3);
    const room = await openRoom({ items: [a], programme: ["a"] });
    room.sync.deliver(welcome(showOnAir(a), false));
    room.state().takeOver();
    expect(room.sync.takeOvers).toBe(1);
    expect(room.sync.published).toEqual([{ ...showOnAir(a), updatedAt: 99_000 }]);
    expect(room.sync.liveItems).toEqual(["a"]);
    expect(room.state().active).toBe(true);
    room.state().next();
    expect(onAir(room)).toBe("a@2:a2");
    room.sync.deliver({ type: "presence", controlConnected: true, clients: 1, active: true });
    room.state().takeOver();
    expect(room.sync.takeOvers).toBe(1);
  });

  it("a standby whose other room left says so and still publishes nothing by itself", async () => {
    const a = item("a", 3);
    const room = await openRoom({ items: [a], programme: ["a"] });
    room.sync.deliver(welcome(showOnAir(a), false));
    room.sync.deliver({ type: "presence", controlConnected: false, clients: 1, active: false });
    expect(room.state()).toMatchObject({ active: false, otherOnAir: false });
    expect(room.sync.published).toHaveLength(0);
  });

  it("hands its live item to the relay before the record, once per item", async () => {
    const room = await openRoom({ items: [item("a", 3)], programme: ["a"] });
    room.sync.deliver(welcome(null, true));
    room.state().goLive("a", 0);
    room.state().next();
    expect(room.sync.liveItems).toEqual(["a"]);
    // A relay that started again is told again.
    room.sync.deliver(welcome(null, true));
    expect(room.sync.liveItems).toEqual(["a", "a"]);
  });
});

describe("runCommand", () => {
  const bad: [string, unknown][] = [
    ["a text index", { type: "goto", index: "1" }],
    ["a fractional index", { type: "goto", index: 0.5 }],
    ["a missing index", { type: "goto" }],
    ["a non-text message", { type: "stageMessage", message: 42 }],
    ["a missing message", { type: "stageMessage" }],
    ["a non-boolean on", { type: "blackout", on: "yes" }],
    ["a numeric on", { type: "logo", on: 1 }],
    ["an unknown timer action", { type: "timer", action: "pause" }],
    ["a non-text reference", { type: "bible", reference: 316 }],
    ["a non-text version", { type: "bible", reference: "Jn 3:16", version: 1 }],
    ["an unknown type", { type: "reboot" }],
    ["no record", "next"],
    ["null", null],
  ];

  /** A command as it comes off the wire: checked by the sync client, delivered only when valid. */
  function fromRelay(room: Room, command: unknown) {
    const message = parseMessage({ type: "command", command });
    if (message) room.sync.deliver(message);
    return message;
  }

  it.each(bad)("ignores %s", async (_note, command) => {
    const room = await openRoom({ items: [item("a", 2)], programme: ["a"] });
    room.state().goLive("a", 0);
    const before = room.state();
    const published = room.sync.published.length;
    expect(fromRelay(room, command)).toBeUndefined();
    expect(room.sync.published).toHaveLength(published);
    expect(room.state()).toBe(before);
  });

  it("executes each command through the store's actions", async () => {
    const room = await openRoom({ items: [item("a", 3)], programme: ["a"] });
    const s = room.state;
    const run = (command: Command) => s().runCommand(command);
    run({ type: "next" });
    run({ type: "next" });
    expect(s().live.index).toBe(1);
    run({ type: "prev" });
    run({ type: "goto", index: 2 });
    expect(s().live.index).toBe(2);
    run({ type: "blackout" });
    expect(s().live.blackout).toBe(true);
    run({ type: "blackout", on: true });
    expect(s().live.blackout).toBe(true);
    run({ type: "logo" });
    run({ type: "dualLook", on: false });
    expect(s().live).toMatchObject({ logo: true, dualLook: false });
    run({ type: "stageMessage", message: "Bravo" });
    run({ type: "timer", action: "start" });
    expect(s().live.stage).toMatchObject({ message: "Bravo", timer: { running: true } });
    run({ type: "speakerLength", minutes: 15 });
    expect(s().live.stage).toMatchObject({ speakerLengthMs: 900_000, timer: { running: true } });
    run({ type: "speakerLength", minutes: 0 });
    expect(s().live.stage).not.toHaveProperty("speakerLengthMs");
    run({ type: "stageMessage", message: "" });
    expect(s().live.stage.message).toBe("");
    run({ type: "clear" });
    expect(s().live).toMatchObject({ index: -1, blackout: false, logo: false });
    run({ type: "bible", reference: "Jn 3:16", version: "KJV" });
    // This room has no Bible installed: nothing goes on air.
    expect(s().live.program).toBeNull();
    expect(s().toast?.text).toBe("Télécommande : « Jn 3:16 » introuvable");
  });

  it("toggles blackout for a command with on: null", async () => {
    const room = await openRoom({ items: [item("a", 1)], programme: ["a"] });
    fromRelay(room, { type: "blackout", on: null });
    expect(room.state().live.blackout).toBe(true);
  });

  it("answers the commands the relay asks it to answer, with the lookup's message", async () => {
    const room = await openRoom();
    const command = (reference: string, answerId?: number) => ({
      type: "command" as const,
      command: { type: "bible" as const, reference },
      ...(answerId === undefined ? {} : { answerId }),
    });
    room.sync.deliver(command("Jn 3:16", 1));
    room.sync.deliver(command("Xyz 3:16", 2));
    room.sync.deliver(command("Xyz 3:16"));
    expect(room.sync.answers).toEqual([
      { answerId: 1 },
      { answerId: 2, error: "Référence non reconnue : « Xyz 3:16 »" },
    ]);
    expect(room.state().toast?.text).toBe("Télécommande : « Xyz 3:16 » introuvable");
  });

  it("runs commands arriving from the relay and ignores states", async () => {
    const room = await openRoom({ items: [item("a", 2)], programme: ["a"] });
    room.sync.deliver({ type: "command", command: { type: "next" } });
    expect(onAir(room)).toBe("a@0:a0");
    const before = room.state();
    room.sync.deliver({ type: "state", state: { ...before.live, blackout: true } });
    expect(room.state()).toBe(before);
  });
});
