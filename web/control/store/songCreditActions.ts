// Where songs' credits show and the church's licence number: kept as a setting, and the song on
// air shown again with the change (same slide, so the screens change it in place).

import { cutText } from "../../sync/cutText";
import { CREDIT_PREFS_SETTING, LICENCE_MAX_CHARS } from "../library/songCredits";
import type { ControlActions } from "./controlState";
import type { LiveRecord } from "./liveRecord";
import { ignore, type StoreContext } from "./storeContext";

type SongCreditActions = Pick<ControlActions, "setCreditPrefs">;

export function songCreditActions(
  { get, set, db, link }: StoreContext,
  { goLiveWith }: LiveRecord,
): SongCreditActions {
  return {
    setCreditPrefs(patch) {
      const creditPrefs = { ...get().creditPrefs, ...patch };
      creditPrefs.licence = cutText(creditPrefs.licence.trim(), LICENCE_MAX_CHARS);
      set({ creditPrefs });
      db.putSetting(CREDIT_PREFS_SETTING, creditPrefs).catch(ignore);
      const { live, liveItemId } = get();
      // On standby the screens show the other room's record: nothing to refresh.
      const onStandby = link.sync !== undefined && !link.sync.active;
      if (!onStandby && liveItemId !== null && live.program && live.index >= 0)
        goLiveWith(liveItemId, live.index);
    },
  };
}
