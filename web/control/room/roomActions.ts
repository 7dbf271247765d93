// The room's named operations that keys, palette entries and buttons share, each ending in the
// store's actions (or in opening an output window).
import type { ControlStore } from "../store/controlState";
import { openOutputWindow } from "../outputs/openOutputWindow";

export type RoomAction =
  | "next"
  | "prev"
  | "clear"
  | "blackout"
  | "logo"
  | "dualLook"
  | "paste"
  | "bible"
  | "media"
  | "connect"
  | "outputs"
  | "openMain"
  | "openStage"
  | "settings";

export function runRoomAction(store: ControlStore, action: RoomAction): void {
  switch (action) {
    case "next":
      return store.next();
    case "prev":
      return store.prev();
    case "clear":
      return store.clear();
    case "blackout":
      return store.toggleBlackout();
    case "logo":
      return store.toggleLogo();
    case "dualLook":
      return store.toggleDualLook();
    case "paste":
      return store.open("paste");
    case "bible":
      return store.setTab("bible");
    case "media":
      return store.setTab("media");
    case "connect":
      return store.open("connect");
    case "outputs":
      return store.open("outputs");
    case "openMain":
      return openOutputWindow("main");
    case "openStage":
      return openOutputWindow("stage");
    case "settings":
      return store.open("settings");
  }
}
