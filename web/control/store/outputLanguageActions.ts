// Each output's language: the projector may show both texts of a slide while the stream shows
// only the second. Kept in the live record, so every window of that output follows.

import type { LanguageChoice } from "../../sync/liveState";
import type { OutputKind } from "../../sync/page/rooms";
import type { ControlActions } from "./controlState";
import type { LiveRecord } from "./liveRecord";
import type { StoreContext } from "./storeContext";

export function outputLanguageActions(
  { get }: StoreContext,
  { refusedOnStandby, publishLive }: LiveRecord,
): Pick<ControlActions, "setOutputLanguage"> {
  return {
    setOutputLanguage(kind: OutputKind, choice: LanguageChoice) {
      if (refusedOnStandby()) return;
      const languages = { ...get().live.languages };
      // "both" is what an output not named shows: it is not written.
      if (choice === "both") delete languages[kind];
      else languages[kind] = choice;
      publishLive({ languages: Object.keys(languages).length ? languages : undefined });
    },
  };
}
