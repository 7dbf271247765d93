import { describe, expect, it } from "vitest";
import { defaultLiveState } from "./liveState";
import { LiveSubscription } from "./liveSubscription";
import { SyncClient } from "./syncClient";
import { fakeWorld } from "./testing/fakeTransport";

const T0 = 1_700_000_000_000;
const stamped = (updatedAt: number, message = "") => ({
  ...defaultLiveState(updatedAt),
  stage: { message, timer: { running: false, startedAt: null, elapsedMs: 0 } },
});

function started() {
  const world = fakeWorld();
  const clients: SyncClient[] = [];
  const sub = new LiveSubscription("output", (role) => {
    const client = new SyncClient(role, "http://127.0.0.1:8080", world.env);
    clients.push(client);
    return client;
  });
  sub.start();
  return { world, sub, clients };
}

describe("LiveSubscription", () => {
  it("starts from the defaults, connecting, without a control room", () => {
    const sub = new LiveSubscription("remote");
    expect(sub.status).toBe("connecting");
    expect(sub.controlConnected).toBe(false);
    expect(sub.state.program).toBeNull();
  });

  it("keeps the newest state: older welcome taken, older state dropped, equal state taken", () => {
    const { world, sub } = started();
    const socket = world.last();
    socket.open();
    const notified: string[] = [];
    let shown = sub.state;
    sub.subscribe(() => {
      if (sub.state !== shown) notified.push(sub.state.stage.message);
      shown = sub.state;
    });
    socket.receive({
      type: "welcome",
      controlConnected: true,
      clients: 2,
      state: stamped(T0, "w1"),
    });
    socket.receive({ type: "state", state: stamped(T0 - 1, "old") });
    socket.receive({ type: "state", state: stamped(T0, "same") });
    socket.receive({
      type: "welcome",
      controlConnected: true,
      clients: 2,
      state: stamped(T0 - 5_000, "w2"),
    });
    socket.receive({ type: "welcome", controlConnected: true, clients: 2, state: null });
    expect(sub.state.stage.message).toBe("w2");
    expect(notified).toEqual(["w1", "same", "w2"]);
  });

  it("copies status and control presence from the client", () => {
    const { world, sub } = started();
    world.last().open();
    world.last().receive({ type: "welcome", controlConnected: true, clients: 2, state: null });
    expect([sub.status, sub.controlConnected]).toEqual(["online", true]);
    world.last().receive({ type: "presence", controlConnected: false, clients: 1 });
    expect(sub.controlConnected).toBe(false);
    world.last().drop();
    expect(sub.status).toBe("local");
  });

  it("takes states from other windows over the channel", () => {
    const { world, sub } = started();
    const control = new SyncClient("control", "", world.env);
    // Newer than the page's own default, which is stamped when the page starts.
    control.publish(stamped(Date.now() + 1_000, "channel"));
    expect(sub.state.stage.message).toBe("channel");
    expect(sub.status).toBe("connecting");
  });

  it("sends commands through its client and closes it on stop", () => {
    const { world, sub, clients } = started();
    world.last().open();
    sub.send({ type: "timer", action: "start" });
    expect(world.last().sent.at(-1)).toEqual({
      type: "command",
      command: { type: "timer", action: "start" },
    });
    sub.stop();
    expect(clients[0].closed).toBe(true);
    expect(world.last().readyState).toBe(3);
  });

  it("sees the status a client settled on before it subscribed", () => {
    const world = fakeWorld();
    const sub = new LiveSubscription("output", (role) => new SyncClient(role, "", world.env));
    sub.start();
    expect(sub.status).toBe("local");
  });
});
