// The room's UI state: toasts, the selection, tabs and dialogs.

import { afterEach, describe, expect, it, vi } from "vitest";
import { closeRooms, item, openRoom } from "./testing/openRoom";

afterEach(() => {
  closeRooms();
  vi.useRealTimers();
  vi.restoreAllMocks();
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
