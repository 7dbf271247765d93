// The "Aperçu" step: with it on, a slide or a background clicked (or a slide picked by its digit,
// or tapped on the phone remote) waits in the live panel's preview until Enter or "Envoyer"
// sends it. The preview travels in the live record, so the remote shows what waits.

import { slideLabel, type PreviewCue } from "../../sync/liveState";
import { LIVE_SCRIPTURE_ID, PREVIEW_SCRIPTURE_ID } from "../library/records";
import { ROOM_PREFS_SETTING } from "../library/roomPrefs";
import type { ControlActions } from "./controlState";
import type { LiveRecord } from "./liveRecord";
import { ignore, type StoreContext } from "./storeContext";

type PreviewActions = Pick<
  ControlActions,
  "chooseSlide" | "chooseBackground" | "sendPreview" | "dropPreview" | "setRoomPrefs"
>;

export function previewActions(ctx: StoreContext, record: LiveRecord): PreviewActions {
  const { get, set, db } = ctx;
  const { refusedOnStandby, publishLive, goLiveWith } = record;
  const previewing = () => get().live.preview !== undefined;

  function cue(cued: PreviewCue | null) {
    if (!refusedOnStandby()) publishLive({ preview: { cued } });
  }

  return {
    chooseSlide(itemId, index) {
      if (!previewing()) return goLiveWith(itemId, index);
      const item = get().items[itemId];
      const slide = Number.isInteger(index) ? item?.slides[index] : undefined;
      if (!item || !slide) return;
      cue({ itemId, index, caption: `${slideLabel(slide)} · ${item.title}` });
    },

    chooseBackground(background, caption) {
      if (!previewing()) return get().setBackground(background);
      cue({ background, caption });
    },

    sendPreview() {
      const cued = get().live.preview?.cued;
      if (!cued || refusedOnStandby()) return;
      const emptied = { ...get().live, preview: { cued: null } };
      if ("background" in cued) {
        publishLive({ preview: emptied.preview, background: cued.background });
        return;
      }
      const slides = get().items[cued.itemId]?.slides.length ?? 0;
      // Edited or deleted since it was prepared: nothing to send, and the preview empties.
      if (cued.index >= slides) {
        publishLive({ preview: emptied.preview });
        return;
      }
      // The emptied preview goes out in the same record as the slide.
      set({ live: emptied });
      if (cued.itemId !== PREVIEW_SCRIPTURE_ID) {
        goLiveWith(cued.itemId, cued.index);
        return;
      }
      // A prepared passage goes on air as the one shown from the Bible module.
      get().previewItem({ ...get().items[PREVIEW_SCRIPTURE_ID], id: LIVE_SCRIPTURE_ID });
      goLiveWith(LIVE_SCRIPTURE_ID, cued.index);
    },

    dropPreview() {
      if (get().live.preview?.cued) cue(null);
    },

    setRoomPrefs(patch) {
      const roomPrefs = { ...get().roomPrefs, ...patch };
      set({ roomPrefs });
      db.putSetting(ROOM_PREFS_SETTING, roomPrefs).catch(ignore);
      if (patch.previewFirst === undefined || patch.previewFirst === previewing()) return;
      if (!refusedOnStandby())
        publishLive({ preview: patch.previewFirst ? { cued: null } : undefined });
    },
  };
}
