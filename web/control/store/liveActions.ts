// The operator's live actions: going on air, stepping through the programme, the screens'
// switches, the look, the stage display and a passage shown straight from the Bible.

import { cutText } from "../../sync/cutText";
import {
  speakerLengthMs,
  BRAND_NAME_MAX_CHARS,
  BRAND_TAGLINE_MAX_CHARS,
  STAGE_MESSAGE_MAX_CHARS,
  type Background,
  type LiveState,
  type Transition,
} from "../../sync/liveState";
import { applyTimerAction } from "../../sync/timerAction";
import type { ControlActions } from "./controlState";
import type { LiveRecord } from "./liveRecord";
import type { StoreContext } from "./storeContext";

type LiveActions = Pick<
  ControlActions,
  | "goLive"
  | "next"
  | "prev"
  | "nextItem"
  | "prevItem"
  | "clear"
  | "toggleBlackout"
  | "toggleLogo"
  | "toggleDualLook"
  | "setTransition"
  | "setBackground"
  | "setBrand"
  | "setStageMessage"
  | "setSpeakerLength"
  | "timer"
  | "showScripture"
  | "previewItem"
>;

export function liveActions({ get, set, now }: StoreContext, record: LiveRecord): LiveActions {
  const { refusedOnStandby, publishLive, goLiveWith, programItemIds, neighbour, showPassage } =
    record;

  function toggle(field: "blackout" | "logo" | "dualLook", on?: boolean | null) {
    if (refusedOnStandby()) return;
    publishLive({ [field]: typeof on === "boolean" ? on : !get().live[field] });
  }

  /** A live action that changes the record directly; refused on standby. */
  const liveChange =
    <A extends unknown[]>(change: (...args: A) => Partial<LiveState>) =>
    (...args: A) => {
      if (!refusedOnStandby()) publishLive(change(...args));
    };

  return {
    goLive: (itemId, index) => goLiveWith(itemId, index),

    next() {
      const { liveItemId, items, live } = get();
      const liveItem = liveItemId === null ? undefined : items[liveItemId];
      const program = programItemIds();
      if (!liveItem || liveItemId === null) {
        if (program.length) goLiveWith(program[0], 0);
        return;
      }
      if (live.index + 1 < liveItem.slides.length) {
        goLiveWith(liveItemId, live.index + 1);
        return;
      }
      // Past the last slide: the item after the live one's first occurrence, no wrap-around.
      const following = neighbour(liveItemId, 1);
      if (following !== undefined) goLiveWith(following, 0, { selectedId: following });
    },

    prev() {
      const { liveItemId, live, items } = get();
      if (liveItemId === null || live.index < 0) return;
      if (live.index > 0) {
        goLiveWith(liveItemId, live.index - 1);
        return;
      }
      // Before the first slide: the last slide of the item before, as → crosses forwards.
      const preceding = neighbour(liveItemId, -1);
      if (preceding !== undefined)
        goLiveWith(preceding, items[preceding].slides.length - 1, { selectedId: preceding });
    },

    nextItem() {
      const { liveItemId, items } = get();
      if (liveItemId === null || !items[liveItemId]) {
        const [first] = programItemIds();
        if (first !== undefined) goLiveWith(first, 0);
        return;
      }
      const following = neighbour(liveItemId, 1);
      if (following !== undefined) goLiveWith(following, 0, { selectedId: following });
    },

    prevItem() {
      const { liveItemId } = get();
      if (liveItemId === null) return;
      const preceding = neighbour(liveItemId, -1);
      if (preceding !== undefined) goLiveWith(preceding, 0, { selectedId: preceding });
    },

    clear: liveChange(() => ({
      program: null,
      next: null,
      blackout: false,
      logo: false,
      index: -1,
    })),

    toggleBlackout: (on) => toggle("blackout", on),
    toggleLogo: (on) => toggle("logo", on),
    toggleDualLook: (on) => toggle("dualLook", on),
    setTransition: liveChange((transition: Transition) => ({ transition })),
    setBackground: liveChange((background: Background) => ({ background })),

    setBrand: liveChange((name: string, tagline: string) => ({
      brand: {
        name: cutText(name, BRAND_NAME_MAX_CHARS),
        tagline: cutText(tagline, BRAND_TAGLINE_MAX_CHARS),
      },
    })),

    setStageMessage: liveChange((text: string) => ({
      stage: { ...get().live.stage, message: cutText(text, STAGE_MESSAGE_MAX_CHARS) },
    })),

    setSpeakerLength(minutes) {
      if (refusedOnStandby()) return;
      const lengthMs = speakerLengthMs(minutes);
      const next = { ...get().live.stage };
      if (lengthMs === undefined) delete next.speakerLengthMs;
      else next.speakerLengthMs = lengthMs;
      publishLive({ stage: next });
    },

    timer(action) {
      if (refusedOnStandby()) return;
      const at = now();
      const { stage } = get().live;
      publishLive(
        { stage: { ...stage, timer: applyTimerAction(stage.timer, action, at) } },
        {},
        at,
      );
    },

    showScripture(reference, code) {
      if (refusedOnStandby()) return false;
      const error = showPassage(reference, code);
      if (error !== undefined) get().notify(error, "warn");
      return error === undefined;
    },

    previewItem: (item) => set({ items: { ...get().items, [item.id]: item } }),
  };
}
