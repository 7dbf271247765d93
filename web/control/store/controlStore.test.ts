import { IDBFactory, IDBKeyRange } from "fake-indexeddb";
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  defaultLiveState,
  type Background,
  type LiveState,
  type Slide,
} from "../../sync/liveState";
import {
  createControlStore,
  STANDBY_REFUSAL,
  type ControlStore,
  type ControlStoreDeps,
} from "./controlStore";
import { summarizeItem } from "../library/itemSummary";
import { LibraryDb } from "../library/libraryDb";
import { KEPT_ITEM_ID, LIVE_SCRIPTURE_ID, LOOK_SETTING, type Item } from "../library/records";
import { RecordingSync } from "./testing/recordingSync";

const opened: LibraryDb[] = [];
afterEach(() => {
  for (const db of opened.splice(0)) db.close();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const preset = (id: string): Background => ({ type: "preset", id });

function slide(id: string, extra: Partial<Slide> = {}): Slide {
  return {
    id,
    kind: "song",
    section: "verse",
    label: id,
    text: { lines: [`text of ${id}`] },
    ...extra,
  };
}

/** An item whose slides are named <id>0, <id>1… */
function item(id: string, slideCount: number, extra: Partial<Item> = {}): Item {
  return {
    id,
    kind: "song",
    title: `Item ${id}`,
    slides: Array.from({ length: slideCount }, (_, i) => slide(`${id}${i}`)),
    createdAt: 1,
    updatedAt: 1,
    ...extra,
  };
}

type Room = {
  store: ReturnType<typeof createControlStore>;
  db: LibraryDb;
  sync: RecordingSync;
  state: () => ControlStore;
  /** Advances the store's clock by 10 ms and returns the new time. */
  tick: () => number;
  indexedDB: IDBFactory;
};

async function openRoom(
  options: {
    indexedDB?: IDBFactory;
    items?: Item[];
    programme?: string[];
    init?: boolean;
    deps?: Partial<ControlStoreDeps>;
  } = {},
): Promise<Room> {
  const indexedDB = options.indexedDB ?? new IDBFactory();
  const db = new LibraryDb({ indexedDB, IDBKeyRange });
  opened.push(db);
  if (options.items) {
    await db.putItems(options.items);
    await db.putPlaylist({
      id: "main",
      name: "Test",
      itemIds: options.programme ?? [],
      updatedAt: 1,
    });
  }
  const clock = { t: 10_000 };
  const sync = new RecordingSync();
  const store = createControlStore({
    db,
    connect: () => sync,
    now: () => clock.t,
    ...options.deps,
  });
  if (options.init !== false) await store.getState().init();
  return {
    store,
    db,
    sync,
    state: () => store.getState(),
    tick: () => (clock.t += 10),
    indexedDB,
  };
}

/** What is on air, in short: "<liveItemId>@<index>" or "—" when nothing. */
function onAir(room: Room): string {
  const { live, liveItemId } = room.state();
  return live.program
    ? `${liveItemId}@${live.index}:${live.program.id}`
    : `${liveItemId}@${live.index}`;
}

describe("first start and restart", () => {
  it("seeds the five demonstration items, the programme and the two Bibles once", async () => {
    const room = await openRoom();
    const { items, playlist, bibles, selectedId, ready } = room.state();
    expect(ready).toBe(true);
    expect(playlist.name).toBe("Culte du dimanche");
    const programme = playlist.itemIds.map((id) => items[id]);
    expect(programme.map((i) => `${i.kind}: ${i.title} (${i.slides.length})`)).toEqual([
      "countdown: Le culte commence dans 5 min (1)",
      "announcement: Bienvenue (2)",
      "song: Tu es la lumière (8)",
      "scripture: Jean 3:16-18 · LSG + KJV (3)",
      "scripture: Psaumes 23:1-4 · LSG + KJV (4)",
    ]);
    expect(selectedId).toBe(playlist.itemIds[0]);
    expect(bibles.map((b) => b.code)).toEqual(["KJV", "LSG"]);
    expect(programme[0].slides[0]).toMatchObject({
      label: "5:00",
      title: "Le culte commence dans",
      countdownSec: 300,
      text: { lines: [] },
      background: preset("midnight"),
    });
    expect(programme[1].slides.map((s) => s.background)).toEqual([preset("dawn"), preset("dawn")]);
    expect(programme[3].slides.every((s) => s.dualLayout === "split")).toBe(true);
    expect(programme[4].slides.every((s) => s.dualLayout === "stacked")).toBe(true);

    const again = await openRoom({ indexedDB: room.indexedDB });
    expect(Object.keys(again.state().items).sort()).toEqual(Object.keys(items).sort());
    expect(again.state().playlist).toEqual(playlist);
    expect(await again.db.countItems()).toBe(5);
  });

  it("fills an emptied library again at the next start and replaces its programme", async () => {
    const room = await openRoom();
    const s = room.state;
    const old = [...s().playlist.itemIds];
    for (const id of old) await s().deleteItem(id);
    await s().addBible({ code: "LSG", name: "Ma LSG", lang: "fr", source: "Import", books: {} });
    expect(s().playlist.itemIds).toEqual([]);

    const again = await openRoom({ indexedDB: room.indexedDB });
    const { items, playlist, bibles } = again.state();
    expect(Object.keys(items)).toHaveLength(5);
    expect(playlist.name).toBe("Culte du dimanche");
    expect(playlist.itemIds.map((id) => items[id]?.title)).toEqual([
      "Le culte commence dans 5 min",
      "Bienvenue",
      "Tu es la lumière",
      "Jean 3:16-18 · LSG + KJV",
      "Psaumes 23:1-4 · LSG + KJV",
    ]);
    expect(playlist.itemIds.some((id) => old.includes(id))).toBe(false);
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
    const song = s().playlist.itemIds[2];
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
    const db = new LibraryDb({ indexedDB: new IDBFactory(), IDBKeyRange });
    opened.push(db);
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

describe("goLive and the live update step", () => {
  const items = [
    item("a", 3, {
      background: preset("ocean"),
      slides: [
        slide("a0", { background: preset("midnight") }),
        slide("a1"),
        slide("a2", { background: preset("dawn") }),
      ],
    }),
    item("b", 2),
  ];

  it("resolves the program background and sends the next slide as stored", async () => {
    const room = await openRoom({ items, programme: ["a", "b"] });
    const s = room.state;
    const at = room.tick();
    s().goLive("a", 1);
    expect(s().live).toMatchObject({
      program: { id: "a1", background: preset("ocean") },
      next: { id: "a2", background: preset("dawn") },
      programAt: at,
      updatedAt: at,
      index: 1,
      item: {
        id: "a",
        title: "Item a",
        slides: [
          { id: "a0", label: "a0", section: "verse", excerpt: "text of a0" },
          { id: "a1", label: "a1", section: "verse", excerpt: "text of a1" },
          { id: "a2", label: "a2", section: "verse", excerpt: "text of a2" },
        ],
      },
    });
    expect(s().liveItemId).toBe("a");
    s().goLive("a", 0);
    expect(s().live.program?.background).toEqual(preset("midnight"));
    // On an item's last slide, the next is the first slide of the following programme item.
    s().goLive("a", 2);
    expect(s().live.next).toEqual(items[1].slides[0]);
    s().goLive("b", 1);
    expect(s().live.program).not.toHaveProperty("background");
    expect(s().live.next).toBeNull();
    expect(room.sync.last).toEqual(s().live);
  });

  it.each([-1, 3, 1.5, Number.NaN])("ignores slide index %s", async (index) => {
    const room = await openRoom({ items, programme: ["a"] });
    room.state().goLive("a", index);
    room.state().goLive("missing", 0);
    expect(room.sync.published).toHaveLength(0);
    expect(room.state().liveItemId).toBeNull();
  });

  it("turns blackout and logo off and restamps the slide already on air", async () => {
    const room = await openRoom({ items, programme: ["a"] });
    const s = room.state;
    s().goLive("a", 0);
    s().toggleBlackout();
    s().toggleLogo(true);
    expect(s().live).toMatchObject({ blackout: true, logo: true });
    const at = room.tick();
    s().goLive("a", 0);
    expect(s().live).toMatchObject({ blackout: false, logo: false, programAt: at });
  });

  it("stamps, publishes and saves the look on every live change", async () => {
    const room = await openRoom({ items, programme: ["a"] });
    const s = room.state;
    const changes: [string, () => void, Partial<LiveState>][] = [
      ["blackout", () => s().toggleBlackout(), { blackout: true }],
      ["blackout off", () => s().toggleBlackout(null), { blackout: false }],
      ["dual look", () => s().toggleDualLook(), { dualLook: false }],
      ["transition", () => s().setTransition("cut"), { transition: "cut" }],
      ["brand", () => s().setBrand("N".repeat(70), "T".repeat(90)), {}],
      ["message", () => s().setStageMessage("m".repeat(300)), {}],
      ["slide", () => s().goLive("a", 2), { index: 2 }],
      ["clear", () => s().clear(), { index: -1, program: null }],
    ];
    for (const [note, change, expected] of changes) {
      const before = room.sync.published.length;
      const at = room.tick();
      change();
      expect(room.sync.published, note).toHaveLength(before + 1);
      expect(room.sync.last, note).toMatchObject({ ...expected, updatedAt: at });
    }
    expect(s().live.brand).toEqual({ name: "N".repeat(60), tagline: "T".repeat(80) });
    expect(s().live.stage.message).toBe("m".repeat(280));
    await vi.waitFor(async () =>
      expect(await room.db.getSetting(LOOK_SETTING, null)).toMatchObject({
        transition: "cut",
        dualLook: false,
        brand: { name: "N".repeat(60) },
      }),
    );
  });

  it("runs the stage timer on the store's clock", async () => {
    const room = await openRoom();
    const s = room.state;
    const start = room.tick();
    s().timer("start");
    expect(s().live.stage.timer).toEqual({ running: true, startedAt: start, elapsedMs: 0 });
    room.tick();
    s().timer("stop");
    expect(s().live.stage.timer).toEqual({ running: false, startedAt: null, elapsedMs: 10 });
    s().setStageMessage("Encore 5 min");
    expect(s().live.stage.timer.elapsedMs).toBe(10);
    s().timer("reset");
    expect(s().live.stage).toEqual({
      message: "Encore 5 min",
      timer: { running: false, startedAt: null, elapsedMs: 0 },
    });
  });
});

describe("next, prev, clear and goto", () => {
  // a: 2 slides, b: 1, e: none, c: 2; the programme names a twice.
  const items = [item("a", 2), item("b", 1), item("e", 0), item("c", 2)];

  type Row = {
    note: string;
    programme: string[];
    steps: (s: ControlStore) => void;
    action: (s: ControlStore) => void;
    onAir: string;
    selected?: string | null;
    publishes: boolean;
  };

  const rows: Row[] = [
    {
      note: "nothing live, empty programme: nothing",
      programme: [],
      steps: () => {},
      action: (s) => s.next(),
      onAir: "null@-1",
      publishes: false,
    },
    {
      note: "nothing live, first programme item without slides: nothing",
      programme: ["e", "a"],
      steps: () => {},
      action: (s) => s.next(),
      onAir: "null@-1",
      publishes: false,
    },
    {
      note: "nothing live: first slide of the first existing programme item, selection kept",
      programme: ["gone", "b", "a"],
      steps: (s) => s.select("c"),
      action: (s) => s.next(),
      onAir: "b@0:b0",
      selected: "c",
      publishes: true,
    },
    {
      note: "within the live item",
      programme: ["a", "b"],
      steps: (s) => s.goLive("a", 0),
      action: (s) => s.next(),
      onAir: "a@1:a1",
      publishes: true,
    },
    {
      note: "past the last slide: the following programme item, which becomes selected",
      programme: ["a", "b"],
      steps: (s) => s.goLive("a", 1),
      action: (s) => s.next(),
      onAir: "b@0:b0",
      selected: "b",
      publishes: true,
    },
    {
      note: "an item standing twice continues after its first occurrence",
      programme: ["a", "b", "a", "c"],
      steps: (s) => s.goLive("a", 1),
      action: (s) => s.next(),
      onAir: "b@0:b0",
      selected: "b",
      publishes: true,
    },
    {
      note: "last slide of the last programme item: no wrap-around",
      programme: ["b", "a"],
      steps: (s) => s.goLive("a", 1),
      action: (s) => s.next(),
      onAir: "a@1:a1",
      publishes: false,
    },
    {
      note: "following item without slides: nothing",
      programme: ["a", "e", "b"],
      steps: (s) => s.goLive("a", 1),
      action: (s) => s.next(),
      onAir: "a@1:a1",
      publishes: false,
    },
    {
      note: "live item not in the programme: nothing past its end",
      programme: ["a"],
      steps: (s) => s.goLive("c", 1),
      action: (s) => s.next(),
      onAir: "c@1:c1",
      publishes: false,
    },
    {
      note: "after clear: next restarts the live item",
      programme: ["a", "b"],
      steps: (s) => {
        s.goLive("a", 1);
        s.clear();
      },
      action: (s) => s.next(),
      onAir: "a@0:a0",
      publishes: true,
    },
    {
      note: "after clear: prev does nothing",
      programme: ["a"],
      steps: (s) => {
        s.goLive("a", 1);
        s.clear();
      },
      action: (s) => s.prev(),
      onAir: "a@-1",
      publishes: false,
    },
    {
      note: "prev within the item",
      programme: ["a"],
      steps: (s) => s.goLive("a", 1),
      action: (s) => s.prev(),
      onAir: "a@0:a0",
      publishes: true,
    },
    {
      note: "prev on the first slide: the previous programme item's last slide, selected",
      programme: ["a", "b"],
      steps: (s) => s.goLive("b", 0),
      action: (s) => s.prev(),
      onAir: "a@1:a1",
      selected: "a",
      publishes: true,
    },
    {
      note: "prev on the first programme item's first slide: nothing",
      programme: ["a", "b"],
      steps: (s) => s.goLive("a", 0),
      action: (s) => s.prev(),
      onAir: "a@0:a0",
      publishes: false,
    },
    {
      note: "prev skips back over nothing: an item without slides before stops it",
      programme: ["a", "e", "c"],
      steps: (s) => s.goLive("c", 0),
      action: (s) => s.prev(),
      onAir: "c@0:c0",
      publishes: false,
    },
    {
      note: "goto before anything was live: nothing",
      programme: ["a"],
      steps: () => {},
      action: (s) => s.runCommand({ type: "goto", index: 0 }),
      onAir: "null@-1",
      publishes: false,
    },
    {
      note: "goto outside the live item: nothing",
      programme: ["a"],
      steps: (s) => s.goLive("a", 0),
      action: (s) => s.runCommand({ type: "goto", index: 2 }),
      onAir: "a@0:a0",
      publishes: false,
    },
    {
      note: "goto after clear resumes the live item",
      programme: ["a"],
      steps: (s) => {
        s.goLive("a", 0);
        s.clear();
      },
      action: (s) => s.runCommand({ type: "goto", index: 1 }),
      onAir: "a@1:a1",
      publishes: true,
    },
  ];

  it.each(rows)(
    "$note",
    async ({ programme, steps, action, onAir: expected, selected, publishes }) => {
      const room = await openRoom({ items, programme });
      steps(room.state());
      const before = room.sync.published.length;
      action(room.state());
      expect(onAir(room)).toBe(expected);
      expect(room.sync.published.length > before).toBe(publishes);
      if (selected !== undefined) expect(room.state().selectedId).toBe(selected);
    },
  );

  it("clear empties the screen but keeps the live item and its summary", async () => {
    const room = await openRoom({ items, programme: ["a"] });
    const s = room.state;
    s().goLive("a", 0);
    s().toggleLogo(true);
    s().clear();
    expect(s().live).toMatchObject({ program: null, next: null, index: -1, logo: false });
    expect(s().live.item?.id).toBe("a");
    expect(s().liveItemId).toBe("a");
  });

  it("keeps a deleted item on air; prev then does nothing and next starts the programme", async () => {
    const room = await openRoom({ items, programme: ["b", "a"] });
    const s = room.state;
    s().goLive("a", 1);
    expect(await s().deleteItem("a")).toBe(true);
    expect(s().live.program?.id).toBe("a1");
    expect(s().liveItemId).toBe("a");
    s().prev();
    expect(s().live.program?.id).toBe("a1");
    s().next();
    expect(onAir(room)).toBe("b@0:b0");
  });

  it("does nothing past the last slide of the transient scripture item", async () => {
    const room = await openRoom();
    const s = room.state;
    expect(s().showScripture("Jn 14:6")).toBe(true);
    expect(onAir(room)).toMatch(/^bible-live@0:/);
    const before = room.sync.published.length;
    s().next();
    expect(room.sync.published).toHaveLength(before);
  });
});

describe("saving and deleting items", () => {
  it("renaming the live item re-sends its slide with blackout off and a new programAt", async () => {
    const room = await openRoom({ items: [item("a", 3)], programme: ["a"] });
    const s = room.state;
    s().goLive("a", 2);
    s().toggleBlackout(true);
    const at = room.tick();
    expect(await s().saveItem({ ...s().items.a, title: "Renommé" })).toBe(true);
    expect(s().live).toMatchObject({
      program: { id: "a2" },
      blackout: false,
      programAt: at,
      item: { title: "Renommé" },
    });
    expect((await room.db.item("a"))?.updatedAt).toBe(at);
    // Fewer slides than the live index: the last one goes on air.
    await s().saveItem({ ...s().items.a, slides: s().items.a.slides.slice(0, 1) });
    expect(s().live.index).toBe(0);
  });

  it("does not refresh an item that is not on air or after clear", async () => {
    const room = await openRoom({ items: [item("a", 2), item("b", 1)], programme: ["a"] });
    const s = room.state;
    s().goLive("a", 0);
    s().clear();
    const before = room.sync.published.length;
    await s().saveItem({ ...s().items.a, title: "x" });
    await s().saveItem({ ...s().items.b, title: "y" });
    expect(room.sync.published).toHaveLength(before);
  });

  it("saves the transient scripture item under a new id, selects it and can add it", async () => {
    const room = await openRoom();
    const s = room.state;
    s().showScripture("Ps 23:1");
    const before = room.sync.published.length;
    expect(await s().saveItem(s().items[LIVE_SCRIPTURE_ID], true)).toBe(true);
    const id = s().selectedId!;
    expect(id).not.toBe(LIVE_SCRIPTURE_ID);
    expect(s().items[id].kind).toBe("scripture");
    expect(s().playlist.itemIds.at(-1)).toBe(id);
    expect(await room.db.item(id)).toBeDefined();
    expect(await room.db.item(LIVE_SCRIPTURE_ID)).toBeUndefined();
    expect(room.sync.published).toHaveLength(before);
  });

  it("a passage saved again reuses its library entry; what is created shows in the centre", async () => {
    const room = await openRoom();
    const s = room.state;
    const programme = s().playlist.itemIds;
    const library = Object.keys(s().items).length;
    s().setTab("bible");
    s().showScripture("Ps 23:1");
    const transient = s().items[LIVE_SCRIPTURE_ID];
    expect(await s().saveItem(transient, true)).toBe(true);
    const id = s().selectedId!;
    expect(s().tab).toBe("slides");
    s().setTab("media");
    // The same passage again, as the Bible tab builds it (new ids), then as the transient item.
    const again = {
      ...transient,
      id: "fresh",
      slides: transient.slides.map((slide, i) => ({ ...slide, id: `other-${i}` })),
    };
    expect(await s().saveItem(again, true)).toBe(true);
    expect(await s().saveItem(transient, true)).toBe(true);
    expect(s().playlist.itemIds).toEqual([...programme, id, id, id]);
    expect(Object.keys(s().items)).toHaveLength(library + 2); // the entry and the transient item
    expect(s()).toMatchObject({ selectedId: id, tab: "slides" });
    // Another passage is written as before.
    s().showScripture("Ps 23:2");
    expect(await s().saveItem(s().items[LIVE_SCRIPTURE_ID], true)).toBe(true);
    expect(s().playlist.itemIds.at(-1)).not.toBe(id);
    expect(Object.keys(s().items)).toHaveLength(library + 3);
  });

  it("deletes every programme entry of an item; moves the selection only if it was selected", async () => {
    const room = await openRoom({
      items: [item("a", 1), item("b", 1), item("c", 1)],
      programme: ["a", "b", "a", "c"],
    });
    const s = room.state;
    s().select("c");
    await s().deleteItem("a");
    expect(s().playlist.itemIds).toEqual(["b", "c"]);
    expect(s().selectedId).toBe("c");
    expect(s().items.a).toBeUndefined();
    expect((await room.db.playlist("main"))?.itemIds).toEqual(["b", "c"]);
    await s().deleteItem("c");
    expect(s().selectedId).toBe("b");
    await s().deleteItem("b");
    expect(s().selectedId).toBeNull();
  });

  it("keeps the preview in memory only", async () => {
    const room = await openRoom({ items: [item("a", 1)], programme: ["a"] });
    room.state().previewItem(item("p", 2));
    expect(room.state().items.p.slides).toHaveLength(2);
    expect(await room.db.item("p")).toBeUndefined();
  });
});

describe("programme operations", () => {
  it("applies quick successive changes each to the previous result", async () => {
    const room = await openRoom({
      items: [item("a", 1), item("b", 1), item("c", 1)],
      programme: ["a", "b", "c"],
    });
    const s = room.state;
    const moves = [s().movePlaylist(0, 2), s().movePlaylist(0, 2), s().addToPlaylist("a")];
    expect(await Promise.all(moves)).toEqual([true, true, true]);
    expect(s().playlist.itemIds).toEqual(["c", "a", "b", "a"]);
    expect((await room.db.playlist("main"))?.itemIds).toEqual(["c", "a", "b", "a"]);
  });

  it("removes by position, telling duplicates apart", async () => {
    const room = await openRoom({
      items: [item("a", 1), item("b", 1)],
      programme: ["a", "b", "a"],
    });
    await room.state().removeFromPlaylist(2);
    expect(room.state().playlist.itemIds).toEqual(["a", "b"]);
  });

  it.each([
    { from: 0, to: 3 },
    { from: 0, to: -1 },
    { from: 5, to: 0 },
  ])("ignores a move from $from to $to", async ({ from, to }) => {
    const room = await openRoom({ items: [item("a", 1)], programme: ["a", "b", "c"] });
    const before = room.state().playlist;
    expect(await room.state().movePlaylist(from, to)).toBe(false);
    expect(room.state().playlist).toBe(before);
  });

  it("stamps each new programme", async () => {
    const room = await openRoom({ items: [item("a", 1)], programme: [] });
    const at = room.tick();
    await room.state().addToPlaylist("a");
    expect(room.state().playlist.updatedAt).toBe(at);
  });
});

describe("a failing database write leaves the store unchanged", () => {
  const bible = { code: "DARBY", name: "Darby", lang: "fr", source: "Import", books: {} };
  const media = {
    id: "m",
    name: "f.jpg",
    url: "/media/f.jpg",
    type: "image" as const,
    createdAt: 1,
  };
  const cases: {
    note: string;
    method: keyof LibraryDb;
    act: (s: ControlStore) => Promise<boolean>;
  }[] = [
    { note: "saveItem", method: "putItem", act: (s) => s.saveItem(item("n", 1), true) },
    { note: "deleteItem", method: "deleteItemFromProgramme", act: (s) => s.deleteItem("a") },
    { note: "addToPlaylist", method: "putPlaylist", act: (s) => s.addToPlaylist("a") },
    { note: "movePlaylist", method: "putPlaylist", act: (s) => s.movePlaylist(0, 1) },
    { note: "removeFromPlaylist", method: "putPlaylist", act: (s) => s.removeFromPlaylist(0) },
    { note: "addBible", method: "putBible", act: (s) => s.addBible(bible) },
    { note: "removeBible", method: "deleteBible", act: (s) => s.removeBible("LSG") },
    { note: "addMedia", method: "putMedia", act: (s) => s.addMedia(media) },
    { note: "removeMedia", method: "deleteMedia", act: (s) => s.removeMedia("m") },
  ];

  it.each(cases)("$note", async ({ method, act }) => {
    const room = await openRoom();
    await room.state().addMedia(media);
    const s = room.state;
    s().select(s().playlist.itemIds[1]);
    const { items, playlist, bibles, media: list, selectedId, toast } = s();
    vi.spyOn(room.db, method).mockRejectedValue(new Error("QuotaExceededError"));
    expect(await act(s())).toBe(false);
    expect(s()).toMatchObject({ items, playlist, bibles, media: list, selectedId, toast });
  });
});

describe("installBibles", () => {
  const zefania = (code: string, text: string) =>
    new File(
      [
        `<XMLBIBLE biblename="${code}"><BIBLEBOOK bnumber="43"><CHAPTER cnumber="3"><VERS vnumber="16">${text}</VERS></CHAPTER></BIBLEBOOK></XMLBIBLE>`,
      ],
      `${code}.xml`,
    );

  it("reads, replaces the demonstration unasked, installs and says so; one import at a time", async () => {
    const questions: string[] = [];
    const room = await openRoom({
      deps: {
        confirm: (q) => {
          questions.push(q);
          return true;
        },
      },
    });
    const s = room.state;
    const first = s().installBibles([zefania("lsg", "Car Dieu a tant aimé le monde")], {
      code: "LSG",
      lang: "fr",
    });
    expect(s().bibleImport).toEqual({ percent: 0 });
    expect(await s().installBibles([zefania("x", "y")], {})).toBe(false);
    expect(await first).toBe(true);
    expect(s().bibleImport).toBeNull();
    expect(questions).toEqual([]);
    expect(s().toast?.text).toBe("LSG importée (ZEFANIA) · 1 verset");
    const stored = await room.db.bible("LSG");
    expect([stored?.source, stored?.books.John[2][15]]).toEqual([
      "Import Zefania XML",
      "Car Dieu a tant aimé le monde",
    ]);
    expect(s().bibles.map((b) => b.code)).toEqual(["KJV", "LSG"]);
    // A version of the operator's own is replaced only when he says so.
    expect(await s().installBibles([zefania("lsg", "Car Dieu")], { code: "LSG" })).toBe(true);
    expect(questions).toEqual(["Une version LSG existe déjà. La remplacer ?"]);
  });

  it("installs nothing when the operator keeps the version he has, or the file is unreadable", async () => {
    const room = await openRoom({ deps: { confirm: () => false } });
    const s = room.state;
    expect(await s().installBibles([zefania("kjv", "For God")], { code: "KJV" })).toBe(true);
    const before = s().bibles;
    const toast = s().toast;
    expect(await s().installBibles([zefania("kjv", "For God")], { code: "KJV" })).toBe(false);
    expect(s().toast).toBe(toast);
    expect(await s().installBibles([new File(["hello"], "notes.txt")], {})).toBe(false);
    expect(s().toast).toMatchObject({
      tone: "warn",
      text: expect.stringMatching(/^Import impossible/),
    });
    expect(s().bibles).toBe(before);
    expect((await room.db.bible("KJV"))?.books.John[2][15]).toBe("For God");
  });
});

describe("deleteItem when the programme write fails", () => {
  it("leaves the store and the database as they were", async () => {
    const room = await openRoom({ items: [item("a", 1), item("b", 1)], programme: ["a", "b"] });
    const s = room.state;
    s().select("a");
    const before = { items: s().items, playlist: s().playlist, selectedId: s().selectedId };
    const tables = (room.db as unknown as { db: { playlists: { put: () => Promise<unknown> } } })
      .db;
    vi.spyOn(tables.playlists, "put").mockRejectedValue(new Error("QuotaExceededError"));
    expect(await s().deleteItem("a")).toBe(false);
    expect(s()).toMatchObject(before);
    expect(await room.db.item("a")).toBeDefined();
    expect((await room.db.playlist("main"))?.itemIds).toEqual(["a", "b"]);
  });
});

describe("Bibles, preferences and media", () => {
  it("replaces a Bible of the same code and keeps the list sorted", async () => {
    const room = await openRoom();
    const s = room.state;
    await s().addBible({ code: "DARBY", name: "Darby", lang: "fr", source: "Import", books: {} });
    await s().addBible({
      code: "KJV",
      name: "KJV complète",
      lang: "en",
      source: "Import",
      books: {},
    });
    expect(s().bibles.map((b) => `${b.code} ${b.name}`)).toEqual([
      "DARBY Darby",
      "KJV KJV complète",
      "LSG Louis Segond 1910",
    ]);
    await s().removeBible("DARBY");
    expect(s().bibles.map((b) => b.code)).toEqual(["KJV", "LSG"]);
    expect(await room.db.bible("DARBY")).toBeUndefined();
  });

  it("merges and persists the Bible preferences", async () => {
    const room = await openRoom();
    room.state().setBiblePrefs({ secondary: null, layout: "stacked" });
    expect(room.state().biblePrefs).toEqual({ primary: "LSG", secondary: null, layout: "stacked" });
    await vi.waitFor(async () =>
      expect(await room.db.getSetting("bible.prefs", null)).toEqual(room.state().biblePrefs),
    );
    const again = await openRoom({ indexedDB: room.indexedDB });
    expect(again.state().biblePrefs).toEqual({
      primary: "LSG",
      secondary: null,
      layout: "stacked",
    });
  });

  it("lists media newest first, also after a restart", async () => {
    const room = await openRoom();
    const media = (id: string, createdAt: number) => ({
      id,
      name: "fond.jpg",
      url: `/media/${id}.jpg`,
      type: "image" as const,
      createdAt,
    });
    await room.state().addMedia(media("m1", 1));
    await room.state().addMedia(media("m2", 2));
    expect(room.state().media.map((m) => m.id)).toEqual(["m2", "m1"]);
    await room.state().removeMedia("m2");
    expect(room.state().media.map((m) => m.id)).toEqual(["m1"]);
    await room.state().addMedia(media("m3", 3));
    const again = await openRoom({ indexedDB: room.indexedDB });
    expect(again.state().media.map((m) => m.id)).toEqual(["m3", "m1"]);
  });
});

describe("scripture live", () => {
  it("shows a passage in the preferred versions, replacing the transient item each time", async () => {
    const room = await openRoom();
    const s = room.state;
    expect(s().showScripture("Jn 3:16-17")).toBe(true);
    expect(s().items[LIVE_SCRIPTURE_ID].title).toBe("Jean 3:16-17 · LSG + KJV");
    expect(s().live.program).toMatchObject({ kind: "scripture", secondary: { version: "KJV" } });
    expect(s().liveItemId).toBe(LIVE_SCRIPTURE_ID);
    expect(s().showScripture("Ps 23:1", "KJV")).toBe(true);
    expect(s().items[LIVE_SCRIPTURE_ID].title).toBe("Psalms 23:1 · KJV");
    expect(s().live.program).not.toHaveProperty("secondary");
  });

  it("warns with the lookup's message", async () => {
    const room = await openRoom();
    expect(room.state().showScripture("n'importe quoi 3")).toBe(false);
    expect(room.state().toast).toMatchObject({
      tone: "warn",
      text: "Référence non reconnue : « n'importe quoi 3 »",
    });
  });

  it("a remote bible command that no Bible holds shows only the remote's warning", async () => {
    const room = await openRoom();
    const before = room.sync.published.length;
    room.sync.deliver({ type: "command", command: { type: "bible", reference: "Ap 22:21" } });
    expect(room.state().toast).toMatchObject({
      tone: "warn",
      text: "Télécommande : « Ap 22:21 » introuvable",
    });
    expect(room.sync.published).toHaveLength(before);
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

  it.each(bad)("ignores %s", async (_note, command) => {
    const room = await openRoom({ items: [item("a", 2)], programme: ["a"] });
    room.state().goLive("a", 0);
    const before = room.state();
    const published = room.sync.published.length;
    room.state().runCommand(command);
    expect(room.sync.published).toHaveLength(published);
    expect(room.state()).toBe(before);
  });

  it("executes each command through the store's actions", async () => {
    const room = await openRoom({ items: [item("a", 3)], programme: ["a"] });
    const s = room.state;
    const run = (command: unknown) => s().runCommand(command);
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
    room.state().runCommand({ type: "blackout", on: null });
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

describe("notify", () => {
  it("shows one toast at a time; the older one's timer cannot clear the newer", async () => {
    const room = await openRoom({ items: [item("a", 1)], programme: ["a"] });
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const s = room.state;
    s().notify("Premier");
    expect(s().toast).toMatchObject({ text: "Premier", tone: "ok" });
    vi.advanceTimersByTime(2_000);
    s().notify("Second", "warn");
    expect(s().toast).toMatchObject({ text: "Second", tone: "warn" });
    vi.advanceTimersByTime(1_500); // the first toast's time-out has passed
    expect(s().toast?.text).toBe("Second");
    vi.advanceTimersByTime(1_699);
    expect(s().toast?.text).toBe("Second");
    vi.advanceTimersByTime(1);
    expect(s().toast).toBeNull();
  });
});

describe("selection, tabs and dialogs", () => {
  it("selecting shows the slides tab; open sets the dialog and its target", async () => {
    const room = await openRoom({ items: [item("a", 1)], programme: ["a"] });
    const s = room.state;
    s().setTab("media");
    s().select("a");
    expect(s()).toMatchObject({ selectedId: "a", tab: "slides" });
    s().open("export", { itemId: "a" });
    expect(s()).toMatchObject({ modal: "export", exportTarget: { itemId: "a" } });
    s().open(null);
    expect(s()).toMatchObject({ modal: null, exportTarget: null });
  });
});
