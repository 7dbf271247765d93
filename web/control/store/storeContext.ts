// What the store's parts share: the state's get and set, the dependencies, and what the room
// keeps of its relay link between two messages (none of it is state a panel reads).

import type { StoreApi } from "zustand";
import type { LibraryDb } from "../library/libraryDb";
import type { Item } from "../library/records";
import type { ControlStore, ControlStoreDeps, ControlSync } from "./controlState";

export type RelayLink = {
  sync: ControlSync | undefined;
  /** The newest stamp of a record the relay sent, the other control room's included. */
  newestRelayed: number;
  /** Whether this room has put a record of its own on air since it started (see welcomeStep). */
  authored: boolean;
  /** The on-air room's live item as the relay last passed it on. */
  relayedItem: Item | undefined;
  /** The live item last handed to the relay; sent again only when it changes. */
  sentItem: Item | undefined;
  /** While the live item is one this room took over rather than sent on air itself. */
  followingKept: boolean;
};

export type StoreContext = {
  get: () => ControlStore;
  set: StoreApi<ControlStore>["setState"];
  db: LibraryDb;
  now: () => number;
  deps: ControlStoreDeps;
  link: RelayLink;
  /** One library action at a time, each reading the state the previous one left. */
  serial: (task: () => Promise<boolean>) => Promise<boolean>;
};

export const ignore = () => {};

/** Resolves in a task of its own, so that what follows is drawn apart from what came before. */
export const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

export function newRelayLink(): RelayLink {
  return {
    sync: undefined,
    newestRelayed: 0,
    authored: false,
    relayedItem: undefined,
    sentItem: undefined,
    followingKept: false,
  };
}

export function libraryQueue(): StoreContext["serial"] {
  let queue: Promise<unknown> = Promise.resolve();
  return (task) => {
    const run = queue.then(task, task);
    queue = run.catch(ignore);
    return run;
  };
}

/** Runs a write; false when it failed, and then the caller changes nothing. */
export async function wrote(write: Promise<void>): Promise<boolean> {
  try {
    await write;
    return true;
  } catch {
    return false;
  }
}
