import { afterEach, describe, expect, it, vi } from "vitest";
import { listSavedRooms, savedKeys } from "../../sync/page/rooms";
import { fakeBrowser } from "../../sync/page/testing/fakeBrowser";
import { renameRoom, rotateKeys } from "./cloudSpace";

const ROOM = "room12345678";
const HREF = `https://cloud.example/r/${ROOM}/#k=c_control`;

afterEach(() => vi.unstubAllGlobals());

function savedAs(local: Storage, name: string) {
  local.setItem(
    "tavelunelive.rooms",
    JSON.stringify([
      { id: ROOM, name, keys: { control: "c_control", remote: "r_0", view: "v_0" }, savedAt: 1 },
    ]),
  );
}

describe("renameRoom", () => {
  it("posts the name with the control key and saves the service's form of it", async () => {
    const { local } = fakeBrowser(HREF, { cloud: true });
    savedAs(local, "Ancien");
    const fetchMock = vi.fn(async () => new Response(JSON.stringify({ name: "Nouveau" })));
    expect(await renameRoom("  Nouveau  ", fetchMock)).toBe(true);
    expect(fetchMock).toHaveBeenCalledWith(`https://cloud.example/api/r/${ROOM}/rename`, {
      method: "POST",
      headers: { authorization: "Bearer c_control", "content-type": "application/json" },
      body: '{"name":"  Nouveau  "}',
    });
    expect(listSavedRooms()[0]).toMatchObject({
      name: "Nouveau",
      keys: { control: "c_control", remote: "r_0", view: "v_0" },
    });
  });

  it.each([
    ["a refusal", async () => new Response("{}", { status: 403 })],
    ["no answer", async () => Promise.reject(new TypeError("Failed to fetch"))],
    ["an answer without a name", async () => new Response("{}")],
    ["an answer that is not JSON", async () => new Response("<html>")],
  ])("keeps the saved name on %s", async (_note, answer) => {
    const { local } = fakeBrowser(HREF, { cloud: true });
    savedAs(local, "Ancien");
    expect(await renameRoom("Nouveau", vi.fn(answer))).toBe(false);
    expect(listSavedRooms()[0].name).toBe("Ancien");
  });
});

describe("rotateKeys", () => {
  it("saves the new keys over the old ones with the typed name, the control key kept", async () => {
    const { local } = fakeBrowser(HREF, { cloud: true });
    savedAs(local, "Ancien");
    const fetchMock = vi.fn(
      async () => new Response(JSON.stringify({ gen: 1, keys: { remote: "r_1", view: "v_1" } })),
    );
    expect(await rotateKeys("Tapé sans renommer", fetchMock)).toBe(true);
    expect(fetchMock).toHaveBeenCalledWith(`https://cloud.example/api/r/${ROOM}/rotate`, {
      method: "POST",
      headers: { authorization: "Bearer c_control", "content-type": "application/json" },
      body: "{}",
    });
    expect(savedKeys(ROOM)).toEqual({ control: "c_control", remote: "r_1", view: "v_1" });
    expect(listSavedRooms()[0].name).toBe("Tapé sans renommer");
  });

  it("keeps the saved keys when the rotation fails", async () => {
    const { local } = fakeBrowser(HREF, { cloud: true });
    savedAs(local, "Ancien");
    expect(
      await rotateKeys(
        "x",
        vi.fn(async () => new Response("", { status: 500 })),
      ),
    ).toBe(false);
    expect(
      await rotateKeys(
        "x",
        vi.fn(async () => new Response(JSON.stringify({ keys: {} }))),
      ),
    ).toBe(false);
    expect(savedKeys(ROOM)).toEqual({ control: "c_control", remote: "r_0", view: "v_0" });
    expect(listSavedRooms()[0].name).toBe("Ancien");
  });
});
