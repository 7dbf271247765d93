// A test page that joins the real sync layer to the relay and exposes what it sees on `window`.
// `?role=control` plays the control room the way its store does (publish at start and on every
// change, publish again on "welcome", execute commands); `?role=output` reads through the React
// binding; `?role=remote` reads through the plain subscription and sends commands.
import { cutText } from "../../sync/cutText";
import { createElement, useLayoutEffect } from "react";
import { createRoot } from "react-dom/client";
import type { Command } from "../../sync/commands";
import { defaultLiveState, STAGE_MESSAGE_MAX_CHARS, type LiveState } from "../../sync/liveState";
import { LiveSubscription } from "../../sync/liveSubscription";
import { SyncClient, type SyncStatus } from "../../sync/syncClient";
import { useLiveSubscription } from "../../sync/useLiveSubscription";

export type HarnessView = {
  role: string;
  status: SyncStatus;
  controlConnected: boolean;
  clients: number;
  state: LiveState;
  /** Commands the control page executed, in order. */
  commands: Command[];
  /** When each shown state was applied, by its stage message (high-resolution epoch ms). */
  appliedAt: Record<string, number>;
  /** Control: changes the record, publishes it and answers the epoch time of the publish. */
  publish: (patch: Partial<LiveState>) => number;
  send: (command: Command) => void;
};

declare global {
  interface Window {
    sync: HarnessView;
  }
}

const epochNow = () => performance.timeOrigin + performance.now();
const role = new URLSearchParams(location.search).get("role") ?? "output";

const view: HarnessView = {
  role,
  status: "connecting",
  controlConnected: false,
  clients: 0,
  state: defaultLiveState(),
  commands: [],
  appliedAt: {},
  publish: () => {
    throw new Error("only the control page publishes");
  },
  send: () => {
    throw new Error("the control page sends no commands");
  },
};
window.sync = view;

function startControl() {
  const client = new SyncClient("control");
  const change = (patch: Partial<LiveState>) => {
    view.state = { ...view.state, ...patch, updatedAt: Date.now() };
    const at = epochNow();
    client.publish(view.state);
    return at;
  };
  client.onStatus(() => {
    view.status = client.status;
    view.controlConnected = client.controlConnected;
    view.clients = client.clients;
  });
  client.on((message) => {
    if (message.type === "welcome") client.publish(view.state);
    if (message.type !== "command") return;
    view.commands.push(message.command);
    const c = message.command;
    if (c.type === "stageMessage") {
      change({
        stage: { ...view.state.stage, message: cutText(c.message, STAGE_MESSAGE_MAX_CHARS) },
      });
    }
    if (c.type === "blackout") change({ blackout: c.on ?? !view.state.blackout });
  });
  view.status = client.status;
  view.publish = change;
  client.publish(view.state);
}

function OutputView() {
  const live = useLiveSubscription("output");
  view.status = live.status;
  view.controlConnected = live.controlConnected;
  view.send = live.send;
  useLayoutEffect(() => {
    view.state = live.state;
    view.appliedAt[live.state.stage.message] ??= epochNow();
  }, [live.state]);
  return createElement("p", { "data-status": live.status }, live.state.stage.message);
}

function startRemote() {
  const sub = new LiveSubscription("remote");
  sub.subscribe(() => {
    view.status = sub.status;
    view.controlConnected = sub.controlConnected;
    if (view.state !== sub.state) view.appliedAt[sub.state.stage.message] ??= epochNow();
    view.state = sub.state;
  });
  view.send = (command) => sub.send(command);
  sub.start();
}

if (role === "control") startControl();
else if (role === "remote") startRemote();
else createRoot(document.getElementById("root")!).render(createElement(OutputView));
