import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { defaultLiveState } from "./liveState";
import type { SyncMessage } from "./messages";
import { SyncClient, type SyncStatus } from "./syncClient";
import { fakeWorld, type FakeWorld } from "./testing/fakeTransport";

const BASE = "http://127.0.0.1:8080";
const welcome = (controlConnected = true, clients = 2) => ({
  type: "welcome",
  controlConnected,
  clients,
  state: null,
});

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

function received(client: SyncClient): SyncMessage[] {
  const out: SyncMessage[] = [];
  client.on((m) => out.push(m));
  return out;
}

describe("reconnection", () => {
  it("waits 400, 800, 1600, 3200, 5000, 5000, 5000 ms over seven failed attempts", () => {
    const world = fakeWorld();
    const client = new SyncClient("output", BASE, world.env);
    const waits: number[] = [];
    for (let attempt = 0; attempt < 7; attempt++) {
      const before = world.sockets.length;
      world.last().drop();
      const droppedAt = Date.now();
      vi.advanceTimersToNextTimer();
      expect(world.sockets).toHaveLength(before + 1);
      waits.push(Date.now() - droppedAt);
    }
    expect(waits).toEqual([400, 800, 1600, 3200, 5000, 5000, 5000]);
    client.close();
  });

  it("starts again from 400 ms once a socket has opened", () => {
    const world = fakeWorld();
    new SyncClient("output", BASE, world.env);
    world.last().drop();
    vi.advanceTimersByTime(400);
    world.last().drop();
    vi.advanceTimersByTime(800);
    world.last().open();
    world.last().drop();
    const count = world.sockets.length;
    vi.advanceTimersByTime(399);
    expect(world.sockets.length).toBe(count);
    vi.advanceTimersByTime(1);
    expect(world.sockets.length).toBe(count + 1);
  });

  it("schedules a reconnection when the socket cannot even be created", () => {
    let calls = 0;
    const world = fakeWorld({
      createSocket: () => {
        calls += 1;
        throw new SyntaxError("bad address");
      },
    });
    const client = new SyncClient("output", BASE, world.env);
    expect(calls).toBe(1);
    vi.advanceTimersByTime(400);
    expect(calls).toBe(2);
    vi.advanceTimersByTime(800);
    expect(calls).toBe(3);
    expect(client.status).toBe("connecting");
  });

  it("a socket error closes the socket and leads to the back-off", () => {
    const world = fakeWorld();
    const client = new SyncClient("output", BASE, world.env);
    world.last().open();
    world.last().fail();
    expect(client.ws).toBeUndefined();
    expect(client.status).toBe("local");
    vi.advanceTimersByTime(400);
    expect(world.sockets).toHaveLength(2);
  });
});

describe("status", () => {
  it.each<{ channels: boolean; steps: Array<[string, SyncStatus]> }>([
    {
      channels: true,
      steps: [
        ["created", "connecting"],
        ["open", "connecting"],
        ["welcome", "online"],
        ["close", "local"],
        ["reconnect+open", "local"],
        ["presence", "online"],
      ],
    },
    {
      channels: false,
      steps: [
        ["created", "connecting"],
        ["open", "connecting"],
        ["welcome", "online"],
        ["close", "connecting"],
        ["reconnect+open", "connecting"],
        ["welcome", "online"],
      ],
    },
  ])("follows each event (broadcast channel: $channels)", ({ channels, steps }) => {
    const world = fakeWorld({}, { channels });
    const client = new SyncClient("remote", BASE, world.env);
    for (const [event, status] of steps) {
      if (event === "open") world.last().open();
      if (event === "welcome") world.last().receive(welcome());
      if (event === "presence")
        world.last().receive({ type: "presence", controlConnected: false, clients: 1 });
      if (event === "close") world.last().drop();
      if (event === "reconnect+open") {
        vi.advanceTimersByTime(400);
        world.last().open();
      }
      expect([event, client.status]).toEqual([event, status]);
    }
  });

  it("copies the presence figures and tells status listeners every time, changed or not", () => {
    const world = fakeWorld();
    const client = new SyncClient("output", BASE, world.env);
    const seen: Array<[SyncStatus, boolean, number]> = [];
    client.onStatus(() => seen.push([client.status, client.controlConnected, client.clients]));
    world.last().open();
    world.last().receive(welcome(false, 1));
    world.last().receive({ type: "presence", controlConnected: true, clients: 3 });
    expect(seen).toEqual([
      ["online", false, 1],
      ["online", true, 3],
    ]);
  });

  it("a control room follows what the relay says of it being on air, and asks to take over", () => {
    const world = fakeWorld();
    const client = new SyncClient("control", BASE, world.env);
    const seen: boolean[] = [];
    client.onStatus(() => seen.push(client.active));
    world.last().open();
    world.last().receive({ ...welcome(), active: false });
    client.takeOver();
    expect(world.last().sent.at(-1)).toEqual({ type: "takeOver" });
    world.last().receive({ type: "presence", controlConnected: true, clients: 2, active: true });
    world.last().receive({ type: "presence", controlConnected: true, clients: 2, active: false });
    // A relay that does not tell counts as putting it on air, and so does losing the socket.
    world.last().receive({ type: "presence", controlConnected: true, clients: 2 });
    world.last().receive({ type: "presence", controlConnected: true, clients: 2, active: false });
    world.last().drop();
    expect(seen).toEqual([false, true, false, true, false, true]);
  });

  it("removing a listener stops its notifications", () => {
    const world = fakeWorld();
    const client = new SyncClient("output", BASE, world.env);
    const status = vi.fn();
    const message = vi.fn();
    client.onStatus(status)();
    client.on(message)();
    world.last().open();
    world.last().receive(welcome());
    expect(status).not.toHaveBeenCalled();
    expect(message).not.toHaveBeenCalled();
  });

  it("opens no socket at all with an empty base: status local, no retry", () => {
    const world = fakeWorld();
    const client = new SyncClient("output", "", world.env);
    expect(world.sockets).toHaveLength(0);
    expect(client.status).toBe("local");
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(60_000);
    expect(world.sockets).toHaveLength(0);
  });

  it.each([
    { note: "close code 4401", cloud: false, room: undefined, code: 4401 },
    { note: "close code 4401 in cloud mode", cloud: true, room: "abcdefghij12", code: 4401 },
    { note: "any close in cloud mode without a room id", cloud: true, room: undefined, code: 1006 },
  ])("is denied for good on $note", ({ cloud, room, code }) => {
    const world = fakeWorld({ isCloudMode: () => cloud, currentRoomId: () => room });
    const client = new SyncClient("output", BASE, world.env);
    world.last().open();
    world.last().drop(code);
    expect(client.status).toBe("denied");
    expect(client.closed).toBe(true);
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(60_000);
    expect(world.sockets).toHaveLength(1);
    client.connect();
    expect(world.sockets).toHaveLength(1);
  });

  it("close cancels the pending reconnection and closes socket and channel", () => {
    const world = fakeWorld();
    const client = new SyncClient("output", BASE, world.env);
    const first = world.last();
    first.drop();
    expect(vi.getTimerCount()).toBe(1);
    client.close();
    expect(vi.getTimerCount()).toBe(0);
    expect(world.hub.channels.size).toBe(0);
    vi.advanceTimersByTime(60_000);
    expect(world.sockets).toHaveLength(1);

    const world2 = fakeWorld();
    const open = new SyncClient("output", BASE, world2.env);
    world2.last().open();
    const status = vi.fn();
    open.onStatus(status);
    open.close();
    expect(world2.last().readyState).toBe(3);
    expect(status).not.toHaveBeenCalled();
  });
});

describe("address and hello", () => {
  it.each([
    { base: "http://127.0.0.1:8080", room: undefined, url: "ws://127.0.0.1:8080/ws" },
    { base: "https://live.example.org", room: undefined, url: "wss://live.example.org/ws" },
    {
      base: "https://live.example.org",
      room: "abcdefghij12",
      url: "wss://live.example.org/ws?room=abcdefghij12",
    },
  ])("connects to $url", ({ base, room, url }) => {
    const world = fakeWorld({ currentRoomId: () => room, isCloudMode: () => room !== undefined });
    new SyncClient("output", base, world.env);
    expect(world.last().url).toBe(url);
  });

  it.each([
    { cloud: false, key: "r_abc", hello: { type: "hello", role: "remote" } },
    { cloud: true, key: "r_abc", hello: { type: "hello", role: "remote", key: "r_abc" } },
    { cloud: true, key: undefined, hello: { type: "hello", role: "remote" } },
  ])("says hello on open (cloud $cloud, key $key)", ({ cloud, key, hello }) => {
    const world = fakeWorld({
      isCloudMode: () => cloud,
      currentRoomId: () => "abcdefghij12",
      currentAccessKey: () => key,
    });
    new SyncClient("remote", BASE, world.env);
    expect(world.last().sent).toEqual([]);
    world.last().open();
    expect(world.last().sent).toEqual([hello]);
  });
});

describe("frames", () => {
  it("drops what does not parse and passes every known message to the listeners", () => {
    const world = fakeWorld();
    const client = new SyncClient("control", BASE, world.env);
    const got = received(client);
    const socket = world.last();
    socket.open();
    socket.receive("{not json");
    socket.receiveRaw(new ArrayBuffer(4));
    socket.receive({ type: "mystery" });
    socket.receive({ type: "state", state: "not a record" });
    socket.receive({ type: "command", command: { type: "goto", index: "2" } });
    expect(got).toEqual([]);
    socket.receive({ type: "command", command: { type: "goto", index: 2 } });
    socket.receive(welcome());
    expect(got.map((m) => m.type)).toEqual(["command", "welcome"]);
  });
});

describe("routing between windows", () => {
  function pair(world: FakeWorld) {
    const control = new SyncClient("control", BASE, world.env);
    const controlSocket = world.last();
    const output = new SyncClient("output", BASE, world.env);
    const outputSocket = world.last();
    const remote = new SyncClient("remote", BASE, world.env);
    const remoteSocket = world.last();
    return { control, controlSocket, output, outputSocket, remote, remoteSocket };
  }
  const state = defaultLiveState(1000);

  it("publish goes to both the socket and the channel, every time", () => {
    const world = fakeWorld();
    const { control, controlSocket, output, outputSocket } = pair(world);
    const outputGot = received(output);
    controlSocket.open();
    outputSocket.open();
    control.publish(state);
    expect(controlSocket.sent.at(-1)).toEqual({ type: "state", state });
    expect(outputGot).toEqual([{ type: "state", state }]);
    controlSocket.drop();
    control.publish(state);
    expect(outputGot).toHaveLength(2);
  });

  it("a channel state reaches readers whatever their socket, never the control room", () => {
    const world = fakeWorld();
    const { control, output, outputSocket, remote } = pair(world);
    const controlGot = received(control);
    const outputGot = received(output);
    const remoteGot = received(remote);
    outputSocket.open();
    outputSocket.receive(welcome());
    const other = new SyncClient("control", BASE, world.env);
    other.publish(state);
    expect(outputGot.filter((m) => m.type === "state")).toEqual([{ type: "state", state }]);
    expect(remoteGot).toEqual([{ type: "state", state }]);
    expect(controlGot).toEqual([]);
  });

  it("a command uses the socket when it is open, else the channel; never both", () => {
    const world = fakeWorld();
    const { control, remote, remoteSocket } = pair(world);
    const controlGot = received(control);
    remoteSocket.open();
    remote.command({ type: "next" });
    expect(remoteSocket.sent.at(-1)).toEqual({ type: "command", command: { type: "next" } });
    expect(controlGot).toEqual([]);
    remoteSocket.drop();
    const frames = remoteSocket.sent.length;
    remote.command({ type: "blackout" });
    expect(remoteSocket.sent).toHaveLength(frames);
    expect(controlGot).toEqual([{ type: "command", command: { type: "blackout" } }]);
  });

  it("a channel command is executed only while the control room's own socket is not open", () => {
    const world = fakeWorld();
    const { control, controlSocket, output, remote } = pair(world);
    const controlGot = received(control);
    const outputGot = received(output);
    controlSocket.open();
    remote.command({ type: "prev" });
    expect(controlGot).toEqual([]);
    controlSocket.drop();
    remote.command({ type: "prev" });
    expect(controlGot).toEqual([{ type: "command", command: { type: "prev" } }]);
    expect(outputGot).toEqual([]);
  });

  it("ignores channel records that are not a checked state or command", () => {
    const world = fakeWorld();
    const output = new SyncClient("output", BASE, world.env);
    const got = received(output);
    for (const data of [
      null,
      "text",
      { from: "control" },
      { msg: welcome() },
      { msg: { type: "state" } },
    ]) {
      output.onBroadcast(data);
    }
    expect(got).toEqual([]);
  });

  it("works without any broadcast channel", () => {
    const world = fakeWorld({}, { channels: false });
    const remote = new SyncClient("remote", BASE, world.env);
    expect(remote.bc).toBeUndefined();
    remote.command({ type: "next" });
    remote.close();
  });

  it("send drops a message while the socket is not open", () => {
    const world = fakeWorld();
    const client = new SyncClient("output", BASE, world.env);
    client.send({ type: "hello", role: "output" });
    expect(world.last().sent).toEqual([]);
  });
});
