// Songs put on air, through the store's live actions over a real (in-memory) library.

import { afterEach, describe, expect, it } from "vitest";
import { usageRows } from "../usage/usageReport";
import { closeRooms, item, openRoom, slide } from "./testing/openRoom";

afterEach(() => closeRooms());

const SUNDAY = new Date(2027, 0, 3, 10, 0).getTime();
const NEXT_SUNDAY = new Date(2027, 0, 10, 10, 0).getTime();
const HOUR_MS = 3_600_000;

const grace = item("grace", 3, {
  title: "Grâce infinie",
  credits: { authors: [{ name: "John Newton" }], ccli: "22025" },
});
const lumiere = item("lumiere", 2, { title: "Tu es la lumière" });
const prose = item("prose", 1, { slides: [slide("p0", { section: "announcement" })] });
const notice = item("notice", 1, { kind: "announcement" });

async function service() {
  let t = SUNDAY;
  const room = await openRoom({
    items: [grace, lumiere, prose, notice],
    programme: ["grace", "lumiere", "grace"],
    deps: { now: () => t },
  });
  const at = (time: number) => (t = time);
  return { room, at };
}

describe("the usage log", () => {
  it("counts each song once per service however often its slides are shown", async () => {
    const { room, at } = await service();
    const s = room.state();
    s.goLive("grace", 0);
    s.next();
    s.next();
    s.next(); // into "lumiere"
    s.next();
    at(SUNDAY + HOUR_MS);
    s.goLive("grace", 1); // sung again at the end of the service
    s.goLive("prose", 0);
    s.goLive("notice", 0);
    at(NEXT_SUNDAY);
    s.goLive("grace", 2);
    await expect.poll(async () => (await room.db.allUsage()).length).toBe(3);

    const all = await room.state().usageBetween("2027-01-01", "2027-01-31");
    expect(all?.map((r) => r.id).sort()).toEqual([
      "2027-01-03|grace",
      "2027-01-03|lumiere",
      "2027-01-10|grace",
    ]);
    expect(usageRows(all!)).toEqual([
      {
        itemId: "grace",
        title: "Grâce infinie",
        authors: "John Newton",
        licence: "22025",
        count: 2,
      },
      { itemId: "lumiere", title: "Tu es la lumière", authors: "", licence: "", count: 1 },
    ]);
    // The range is of whole days, both ends included.
    const first = await room.state().usageBetween("2027-01-03", "2027-01-03");
    expect(usageRows(first!).map((r) => [r.itemId, r.count])).toEqual([
      ["grace", 1],
      ["lumiere", 1],
    ]);
    expect(await room.state().usageBetween("2027-01-11", "2027-01-03")).toEqual([]);
  });

  it("travels with the library's backup and comes back with its restore", async () => {
    const { room } = await service();
    room.state().goLive("grace", 0);
    await expect.poll(async () => (await room.db.allUsage()).length).toBe(1);
    const backup = await room.state().backupLibrary();
    expect(backup.usage.map((r) => r.id)).toEqual(["2027-01-03|grace"]);

    const other = await openRoom({ items: [lumiere] });
    expect(await other.state().restoreLibrary(backup)).toBe(true);
    expect((await other.state().usageBetween("2027-01-03", "2027-01-03"))?.[0].title).toBe(
      "Grâce infinie",
    );
  });
});
