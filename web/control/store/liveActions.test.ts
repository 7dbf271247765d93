// Live actions: going on air, stepping through the programme, clearing, and a passage shown live.

import { afterEach, describe, expect, it, vi } from "vitest";
import type { Background, LiveState } from "../../sync/liveState";
import { SPEAKER_LENGTH_MAX_MS } from "../../sync/liveState";
import { LIVE_SCRIPTURE_ID, LOOK_SETTING } from "../library/records";
import type { ControlStore } from "./controlState";
import { closeRooms, item, slide, onAir, openRoom } from "./testing/openRoom";

afterEach(() => {
  closeRooms();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const preset = (id: string): Background => ({ type: "preset", id });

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
    // The next item's first slide carries that item's background when it has none.
    await s().saveItem({ ...s().items.b, background: preset("dawn") });
    s().goLive("a", 2);
    expect(s().live.next).toEqual({ ...items[1].slides[0], background: preset("dawn") });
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

  it("sets the speaker's countdown in whole minutes, capped, and clears it", async () => {
    const room = await openRoom();
    const s = room.state;
    s().setSpeakerLength(12.4);
    expect(s().live.stage.speakerLengthMs).toBe(12 * 60_000);
    expect(room.sync.last?.stage.speakerLengthMs).toBe(12 * 60_000);
    s().setSpeakerLength(100_000);
    expect(s().live.stage.speakerLengthMs).toBe(SPEAKER_LENGTH_MAX_MS);
    s().timer("start");
    expect(s().live.stage.speakerLengthMs).toBe(SPEAKER_LENGTH_MAX_MS);
    for (const off of [0, -5, null]) {
      s().setSpeakerLength(20);
      s().setSpeakerLength(off);
      expect(s().live.stage).not.toHaveProperty("speakerLengthMs");
    }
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
      note: "next item from the middle of an item: its first slide, selected",
      programme: ["a", "b", "c"],
      steps: (s) => s.goLive("a", 1),
      action: (s) => s.nextItem(),
      onAir: "b@0:b0",
      selected: "b",
      publishes: true,
    },
    {
      note: "next item with nothing live: the first programme item",
      programme: ["c", "a"],
      steps: () => {},
      action: (s) => s.runCommand({ type: "nextItem" }),
      onAir: "c@0:c0",
      publishes: true,
    },
    {
      note: "next item after clear: the item after the one last live",
      programme: ["a", "c"],
      steps: (s) => {
        s.goLive("a", 1);
        s.clear();
      },
      action: (s) => s.nextItem(),
      onAir: "c@0:c0",
      publishes: true,
    },
    {
      note: "next item on the last programme item: nothing",
      programme: ["a", "c"],
      steps: (s) => s.goLive("c", 0),
      action: (s) => s.nextItem(),
      onAir: "c@0:c0",
      publishes: false,
    },
    {
      note: "previous item from its last slide: the previous item's first slide, not its last",
      programme: ["a", "c"],
      steps: (s) => s.goLive("c", 1),
      action: (s) => s.runCommand({ type: "prevItem" }),
      onAir: "a@0:a0",
      selected: "a",
      publishes: true,
    },
    {
      note: "previous item on the first programme item, or with nothing live: nothing",
      programme: ["a", "c"],
      steps: (s) => s.goLive("a", 1),
      action: (s) => s.prevItem(),
      onAir: "a@1:a1",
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
