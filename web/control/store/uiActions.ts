// What the room shows around the live record: the selection, the centre tab, the open dialog
// and the passing toast.

import { TOAST_MS, type ControlActions } from "./controlState";
import type { StoreContext } from "./storeContext";

type UiActions = Pick<ControlActions, "select" | "setTab" | "open" | "notify">;

export function uiActions({ get, set }: StoreContext): UiActions {
  let toastCounter = 0;
  return {
    select: (id) => set({ selectedId: id, tab: "slides" }),
    setTab: (tab) => set({ tab }),
    open: (modal, target = null) => set({ modal, exportTarget: target }),

    notify(text, tone = "ok") {
      const id = ++toastCounter;
      set({ toast: { id, text, tone } });
      setTimeout(() => {
        if (get().toast?.id === id) set({ toast: null });
      }, TOAST_MS);
    },
  };
}
