// The control room's one state container and the only author of the live state. Every panel, the
// palette, the shortcuts and the remotes' commands end in its actions, which live by concern
// beside this file: the relay link, live actions, library writes, imports and the room's UI.

import { create, type StoreApi, type UseBoundStore } from "zustand";
import { initialControlState, type ControlStore, type ControlStoreDeps } from "./controlState";
import { historyActions, recorded } from "./historyActions";
import { importActions } from "./importActions";
import { itemEditActions } from "./itemEditActions";
import { libraryActions } from "./libraryActions";
import { liveActions } from "./liveActions";
import { liveRecord } from "./liveRecord";
import { relayLinkActions } from "./relayLink";
import { outputLanguageActions } from "./outputLanguageActions";
import { planActions } from "./planActions";
import { songCreditActions } from "./songCreditActions";
import { pdfImportActions } from "./pdfImportActions";
import { previewActions } from "./previewActions";
import { songMusicActions } from "./songMusicActions";
import { libraryQueue, newRelayLink, type StoreContext } from "./storeContext";
import { uiActions } from "./uiActions";
import { usageActions } from "./usageActions";

export function createControlStore(deps: ControlStoreDeps): UseBoundStore<StoreApi<ControlStore>> {
  const now = deps.now ?? Date.now;
  const link = newRelayLink();
  const serial = libraryQueue();

  return create<ControlStore>()((set, get) => {
    const ctx: StoreContext = { get, set, db: deps.db, now, deps, link, serial };
    const record = liveRecord(ctx);
    return {
      ...initialControlState(now()),
      ...uiActions(ctx),
      ...liveActions(ctx, record),
      ...songMusicActions(ctx, record),
      ...outputLanguageActions(ctx, record),
      ...previewActions(ctx, record),
      ...recorded(ctx, libraryActions(ctx, record)),
      ...itemEditActions(ctx),
      ...recorded(ctx, planActions(ctx, record)),
      ...historyActions(ctx, record),
      ...songCreditActions(ctx, record),
      ...importActions(ctx),
      ...pdfImportActions(ctx),
      ...relayLinkActions(ctx, record),
      ...usageActions(ctx),
    };
  });
}
