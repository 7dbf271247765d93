// The room's link to the relay: starting (library first, then the connection), the relay's
// welcome and records, taking over from another control room, and the remotes' commands.

import type { Command } from "../../sync/commands";
import type { LiveState } from "../../sync/liveState";
import type { SyncMessage } from "../../sync/messages";
import { readItem } from "../library/storedRecords";
import { welcomeStep } from "./welcomeStep";
import type { ControlActions, ControlSync } from "./controlState";
import { loadLibrary } from "./libraryLoad";
import type { LiveRecord } from "./liveRecord";
import { ignore, type StoreContext } from "./storeContext";

type RelayLinkActions = Pick<ControlActions, "init" | "takeOver" | "runCommand">;

export function relayLinkActions(ctx: StoreContext, record: LiveRecord): RelayLinkActions {
  const { get, set, now, deps, link } = ctx;
  const { publishLive, sendLiveItem, takeRecord, showPassage } = record;
  let starting: Promise<void> | undefined;

  async function start(): Promise<void> {
    if (deps.isCloudMode?.()) deps.refreshRoomInfo?.().catch(ignore);
    if (!deps.persistStorage) set({ storagePersistence: "unsupported" });
    else
      deps.persistStorage().then(
        (granted) => set({ storagePersistence: granted ? "granted" : "denied" }),
        () => set({ storagePersistence: "unsupported" }),
      );
    // The room stays on its loading screen when the library cannot be read.
    if (!(await loadLibrary(ctx))) return;

    const client = deps.connect();
    link.sync = client;
    const mirrorLink = () =>
      set({
        link: { status: client.status, clients: client.clients },
        active: client.active,
        otherOnAir: !client.active && client.controlConnected,
      });
    client.on((message: SyncMessage) => onRelayMessage(client, message));
    client.onStatus(mirrorLink);
    mirrorLink();
    // Nothing is published before the relay's welcome: what it keeps is what the screens show.
  }

  function onRelayMessage(client: ControlSync, message: SyncMessage) {
    // The relay's records are not this room's, but a take-over must be stamped above them.
    if ((message.type === "welcome" || message.type === "state") && message.state)
      link.newestRelayed = Math.max(link.newestRelayed, message.state.updatedAt);
    switch (message.type) {
      case "command": {
        const error = execute(message.command);
        if (message.answerId !== undefined) client.answerCommand(message.answerId, error);
        return;
      }
      case "liveItem": {
        link.relayedItem = readItem(message.item);
        if (link.followingKept && link.relayedItem?.id === get().live.item?.id)
          takeRecord(get().live);
        return;
      }
      case "state":
        // On standby the room shows what the other room puts on air.
        if (!client.active && message.state.updatedAt >= get().live.updatedAt)
          takeRecord(message.state);
        return;
      case "welcome":
        return onWelcome(client, message.state);
    }
  }

  function onWelcome(client: ControlSync, kept: LiveState | null) {
    // The relay may have started again: the live item goes to it again with the next record.
    link.sentItem = undefined;
    if (!client.active) {
      if (kept) takeRecord(kept);
      return;
    }
    const step = welcomeStep(get().live, link.authored, kept);
    if (step.step === "adopt") {
      link.authored = true;
      takeRecord(step.live);
    } else if (step.step === "carry") {
      publishLive(step.patch, {}, Math.max(now(), kept?.updatedAt ?? 0));
    } else {
      const { liveItemId, items } = get();
      if (liveItemId !== null) sendLiveItem(items[liveItemId]);
      client.publish(get().live);
    }
  }

  /** Runs a remote's command; the message of one that could not be done (a passage not found). */
  function execute(command: Command): string | undefined {
    const store = get();
    switch (command.type) {
      case "next":
        store.next();
        break;
      case "prev":
        store.prev();
        break;
      case "nextItem":
        store.nextItem();
        break;
      case "prevItem":
        store.prevItem();
        break;
      case "goto":
        // A slide tapped on the remote waits in the preview, as one clicked in the room does.
        if (store.liveItemId !== null) store.chooseSlide(store.liveItemId, command.index);
        break;
      case "sendPreview":
        store.sendPreview();
        break;
      case "clear":
        store.clear();
        break;
      case "blackout":
        store.toggleBlackout(command.on);
        break;
      case "logo":
        store.toggleLogo(command.on);
        break;
      case "dualLook":
        store.toggleDualLook(command.on);
        break;
      case "stageMessage":
        store.setStageMessage(command.message);
        break;
      case "timer":
        store.timer(command.action);
        break;
      case "speakerLength":
        store.setSpeakerLength(command.minutes);
        break;
      case "stageChords":
        store.toggleStageChords(command.on);
        break;
      case "transpose":
        store.transposeSong(command.by);
        break;
      case "capo":
        store.setSongCapo(command.fret);
        break;
      case "bible": {
        // Only the remote's warning shows, in place of the lookup's.
        const error = showPassage(command.reference, command.version);
        if (error !== undefined)
          store.notify(`Télécommande : « ${command.reference} » introuvable`, "warn");
        return error;
      }
    }
    return undefined;
  }

  return {
    init() {
      if (get().ready || link.sync) return Promise.resolve();
      starting ??= start();
      return starting;
    },

    takeOver() {
      const { sync } = link;
      if (!sync || sync.active) return;
      sync.takeOver();
      if (!sync.active) return;
      // The room shows what is on air: sent again as this room's, under a new stamp so every
      // screen takes it, the very same slide and programAt so nothing moves on screen.
      const current = get().live;
      const at = Math.max(now(), current.updatedAt, link.newestRelayed);
      const live: LiveState = { ...current, updatedAt: at };
      link.authored = true;
      set({ live, active: true, otherOnAir: false });
      const { liveItemId, items } = get();
      if (liveItemId !== null) sendLiveItem(items[liveItemId]);
      sync.publish(live);
    },

    runCommand(command) {
      execute(command);
    },
  };
}
