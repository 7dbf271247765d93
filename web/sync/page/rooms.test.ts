import { createHmac } from "node:crypto";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createRoom, deriveRoleKey, refreshRoomInfo } from "./roomApi";
import {
  currentAccessKey,
  currentRoomId,
  forgetRoom,
  keyRole,
  listSavedRooms,
  roleLink,
  roomApiRequest,
  saveRoom,
  savedKeys,
} from "./rooms";
import { ROOM_KEY_LABEL } from "./roomKeyLabel";
import { fakeBrowser } from "./testing/fakeBrowser";
import roleKeyVectors from "../../../testdata/role-key-vectors.json";

const ROOM = "room12345678";
const ORIGIN = "https://cloud.example";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("keyRole", () => {
  it.each([
    ["c_abc", "control"],
    ["r_abc", "remote"],
    ["v_abc", "view"],
    ["x_abc", undefined],
    ["C_abc", undefined],
    ["", undefined],
    [undefined, undefined],
  ])("%s → %s", (key, role) => expect(keyRole(key)).toBe(role));
});

describe("saved rooms", () => {
  it("merges keys field by field and lists newest first", () => {
    fakeBrowser(`${ORIGIN}/`);
    vi.useFakeTimers();
    vi.setSystemTime(1000);
    saveRoom("aaaaaaaaaaaa", "A", { control: "c_a", view: "v_a" });
    vi.setSystemTime(2000);
    saveRoom("bbbbbbbbbbbb", "B", { control: "c_b" });
    vi.setSystemTime(3000);
    saveRoom("aaaaaaaaaaaa", "A2", { remote: "r_a", view: "v_a2" });
    expect(listSavedRooms()).toEqual([
      {
        id: "aaaaaaaaaaaa",
        name: "A2",
        keys: { control: "c_a", remote: "r_a", view: "v_a2" },
        savedAt: 3000,
      },
      { id: "bbbbbbbbbbbb", name: "B", keys: { control: "c_b" }, savedAt: 2000 },
    ]);
    forgetRoom("aaaaaaaaaaaa");
    expect(listSavedRooms().map((r) => r.id)).toEqual(["bbbbbbbbbbbb"]);
    expect(savedKeys("bbbbbbbbbbbb")).toEqual({ control: "c_b" });
    expect(savedKeys("zzzzzzzzzzzz")).toEqual({});
  });

  it.each([
    ["not json", "{oops"],
    ["an object instead of a list", '{"id":"x"}'],
    ["entries of the wrong shape", '[1, null, "x", {"name":"no id"}]'],
    ["empty text", ""],
  ])("reads %s as an empty list", (_note, stored) => {
    const { local } = fakeBrowser(`${ORIGIN}/`);
    local.setItem("tavelunelive.rooms", stored);
    expect(listSavedRooms()).toEqual([]);
  });

  it("repairs a partial entry instead of dropping it", () => {
    const { local } = fakeBrowser(`${ORIGIN}/`);
    local.setItem(
      "tavelunelive.rooms",
      JSON.stringify([{ id: "cccccccccccc", keys: { control: 5, view: "v_c" } }]),
    );
    expect(listSavedRooms()).toEqual([
      { id: "cccccccccccc", name: "", keys: { view: "v_c" }, savedAt: 0 },
    ]);
  });

  it("swallows storage write failures", () => {
    const { local } = fakeBrowser(`${ORIGIN}/`);
    local.failWrites = true;
    expect(() => saveRoom("aaaaaaaaaaaa", "A", {})).not.toThrow();
    expect(listSavedRooms()).toEqual([]);
  });
});

describe("currentAccessKey", () => {
  it("takes a control key from the fragment, keeps it for the session and saves the room", () => {
    const { session } = fakeBrowser(`${ORIGIN}/r/${ROOM}#k=c_secret`, { cloud: true });
    expect(currentRoomId()).toBe(ROOM);
    expect(currentAccessKey()).toBe("c_secret");
    expect(session.getItem(`tavelunelive.key.${ROOM}`)).toBe('"c_secret"');
    expect(listSavedRooms()).toMatchObject([{ id: ROOM, name: "", keys: { control: "c_secret" } }]);
  });

  it("keeps a view key for the session without saving the room", () => {
    const { session } = fakeBrowser(`${ORIGIN}/r/${ROOM}/output/stage#k=v_view`, { cloud: true });
    expect(currentAccessKey()).toBe("v_view");
    expect(session.getItem(`tavelunelive.key.${ROOM}`)).toBe('"v_view"');
    expect(listSavedRooms()).toEqual([]);
  });

  it("ignores a fragment key without a known prefix and falls back to the session key", () => {
    const { session } = fakeBrowser(`${ORIGIN}/r/${ROOM}#k=secret`, { cloud: true });
    session.setItem(`tavelunelive.key.${ROOM}`, '"r_fromsession"');
    expect(currentAccessKey()).toBe("r_fromsession");
  });

  it("falls back to the saved control key, and to none", () => {
    const { local, session } = fakeBrowser(`${ORIGIN}/r/${ROOM}`, { cloud: true });
    expect(currentAccessKey()).toBeUndefined();
    local.setItem(
      "tavelunelive.rooms",
      JSON.stringify([{ id: ROOM, name: "N", keys: { control: "c_saved" }, savedAt: 1 }]),
    );
    expect(currentAccessKey()).toBe("c_saved");
    session.setItem(`tavelunelive.key.${ROOM}`, "{corrupt");
    expect(currentAccessKey()).toBe("c_saved");
  });

  it("has no key outside cloud mode", () => {
    fakeBrowser(`${ORIGIN}/r/${ROOM}#k=c_secret`);
    expect(currentRoomId()).toBeUndefined();
    expect(currentAccessKey()).toBeUndefined();
  });
});

describe("links and API requests", () => {
  it("builds role links with the saved key of the role", () => {
    const { local } = fakeBrowser(`${ORIGIN}/r/${ROOM}#k=c_ctl`, { cloud: true });
    local.setItem(
      "tavelunelive.rooms",
      JSON.stringify([{ id: ROOM, name: "", keys: { view: "v_1" }, savedAt: 1 }]),
    );
    expect(roleLink("view", "/output/main")).toBe(`${ORIGIN}/r/${ROOM}/output/main#k=v_1`);
    expect(roleLink("remote", "/remote")).toBe(`${ORIGIN}/r/${ROOM}/remote`);
    expect(roleLink("control", "/")).toBe(`${ORIGIN}/r/${ROOM}/#k=c_ctl`);
  });

  it("adds the bearer key only when there is one", () => {
    fakeBrowser(`${ORIGIN}/r/${ROOM}#k=c_ctl`, { cloud: true });
    expect(roomApiRequest("/info")).toEqual({
      url: `${ORIGIN}/api/r/${ROOM}/info`,
      headers: { authorization: "Bearer c_ctl" },
    });
    fakeBrowser(`${ORIGIN}/r/${ROOM}`, { cloud: true });
    expect(roomApiRequest("/media").headers).toEqual({});
  });
});

describe("deriveRoleKey", () => {
  const independent = (control: string, role: string, gen: number) => {
    const digest = createHmac("sha256", control)
      .update(`${ROOM_KEY_LABEL}:${role}:${gen}`)
      .digest("base64url");
    return `${role[0]}_${digest.slice(0, 32)}`;
  };

  it.each([
    ["c_abc", "remote", 0],
    ["c_abc", "view", 0],
    ["c_ünïcode-clé", "remote", 7],
    ["c_abc", "view", 12345],
  ] as const)("matches an independent HMAC-SHA256 for %s/%s/%d", async (control, role, gen) => {
    const key = await deriveRoleKey(control, role, gen);
    expect(key).toBe(independent(control, role, gen));
    expect(key).toHaveLength(34);
    expect(key.startsWith(role === "remote" ? "r_" : "v_")).toBe(true);
    expect(key).toMatch(/^[rv]_[A-Za-z0-9_-]{32}$/);
  });

  it("is deterministic and changes with the generation", async () => {
    const a = await deriveRoleKey("c_k", "remote", 1);
    expect(await deriveRoleKey("c_k", "remote", 1)).toBe(a);
    expect(await deriveRoleKey("c_k", "remote", 2)).not.toBe(a);
    expect(await deriveRoleKey("c_k", "view", 2)).not.toBe(await deriveRoleKey("c_k", "view", 1));
  });

  it("uses a fixed lower-case label", () => expect(ROOM_KEY_LABEL).toMatch(/^[a-z0-9-]+$/));

  it("derives the keys of the vectors the cloud service is tested against", async () => {
    const fixture = roleKeyVectors as {
      label: string;
      vectors: { control: string; role: "remote" | "view"; gen: number; key: string }[];
    };
    expect(fixture.label).toBe(ROOM_KEY_LABEL);
    for (const v of fixture.vectors) {
      expect(await deriveRoleKey(v.control, v.role, v.gen)).toBe(v.key);
    }
  });
});

describe("refreshRoomInfo", () => {
  it("saves the name and the derived keys of the generation", async () => {
    fakeBrowser(`${ORIGIN}/r/${ROOM}#k=c_ctl`, { cloud: true });
    const fetchMock = vi.fn(async () => new Response(JSON.stringify({ name: "Église", gen: 3 })));
    vi.stubGlobal("fetch", fetchMock);
    expect(await refreshRoomInfo()).toBe("Église");
    expect(fetchMock).toHaveBeenCalledWith(`${ORIGIN}/api/r/${ROOM}/info`, {
      headers: { authorization: "Bearer c_ctl" },
    });
    expect(listSavedRooms()[0]).toMatchObject({
      name: "Église",
      keys: {
        control: "c_ctl",
        remote: await deriveRoleKey("c_ctl", "remote", 3),
        view: await deriveRoleKey("c_ctl", "view", 3),
      },
    });
  });

  it.each([
    ["a refused answer", `${ORIGIN}/r/${ROOM}#k=c_ctl`, () => new Response("no", { status: 401 })],
    ["a non-control key", `${ORIGIN}/r/${ROOM}#k=v_view`, () => new Response("{}")],
  ])("answers none for %s", async (_note, href, answer) => {
    fakeBrowser(href, { cloud: true });
    vi.stubGlobal(
      "fetch",
      vi.fn(async () => answer()),
    );
    expect(await refreshRoomInfo()).toBeUndefined();
  });

  it("counts a missing generation as 0", async () => {
    fakeBrowser(`${ORIGIN}/r/${ROOM}#k=c_ctl`, { cloud: true });
    vi.stubGlobal(
      "fetch",
      vi.fn(async () => new Response(JSON.stringify({ name: "N" }))),
    );
    await refreshRoomInfo();
    expect(savedKeys(ROOM).remote).toBe(await deriveRoleKey("c_ctl", "remote", 0));
  });
});

describe("createRoom", () => {
  it("saves and returns the created room", async () => {
    fakeBrowser(`${ORIGIN}/`, { cloud: true });
    const body = { id: ROOM, name: "Culte", keys: { control: "c_1", remote: "r_1", view: "v_1" } };
    const fetchMock = vi.fn(async () => new Response(JSON.stringify(body)));
    vi.stubGlobal("fetch", fetchMock);
    expect(await createRoom("Culte")).toEqual(body);
    expect(fetchMock).toHaveBeenCalledWith("/api/rooms", {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: '{"name":"Culte"}',
    });
    expect(listSavedRooms()[0]).toMatchObject({ id: ROOM, name: "Culte", keys: body.keys });
  });

  it.each([
    [429, "Trop d'espaces créés depuis cette connexion : réessayez dans une heure."],
    [500, "Création impossible (500)."],
    [403, "Création impossible (403)."],
  ])("fails on status %d with its message", async (status, message) => {
    fakeBrowser(`${ORIGIN}/`, { cloud: true });
    vi.stubGlobal(
      "fetch",
      vi.fn(async () => new Response("", { status })),
    );
    await expect(createRoom("x")).rejects.toThrow(message);
  });
});
