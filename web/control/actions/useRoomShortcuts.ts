// The room's one key listener on the whole window: decides with `decideShortcut`, acts through
// the store's actions only.
import { useEffect } from "react";
import { useControlStore } from "../store/useControlStore";
import { leaveField } from "../ui/leaveField";
import { runRoomAction } from "./roomActions";
import { decideShortcut, EDITABLE_SELECTOR, type ShortcutEffect } from "./shortcuts";

function inEditable(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(EDITABLE_SELECTOR) !== null;
}

function apply(effect: ShortcutEffect): void {
  const store = useControlStore.getState();
  switch (effect.type) {
    case "leaveField":
      return leaveField();
    case "togglePalette":
      return store.open(store.modal === "palette" ? null : "palette");
    case "closeModal":
      return store.open(null);
    case "action":
      return runRoomAction(store, effect.action);
    case "goLive":
      if (store.selectedId !== null) store.chooseSlide(store.selectedId, effect.index);
      return;
  }
}

export function useRoomShortcuts(): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const { modal, selectedId, live, roomPrefs } = useControlStore.getState();
      const decision = decideShortcut(
        {
          key: event.key,
          ctrlKey: event.ctrlKey,
          metaKey: event.metaKey,
          altKey: event.altKey,
          shiftKey: event.shiftKey,
          inEditable: inEditable(event.target),
        },
        {
          modalOpen: modal !== null,
          hasSelection: selectedId !== null,
          hasCue: Boolean(live.preview?.cued),
          pageKeys: roomPrefs.pageKeys,
        },
      );
      if (!decision) return;
      if (decision.preventDefault) event.preventDefault();
      apply(decision.effect);
    };
    // A list chosen from (the transition, an item's background) keeps the focus and would take
    // the next → or Space for itself: the choice made, the keys go back to the room. Dialogs keep
    // their own focus order.
    const onChange = (event: Event) => {
      const target = event.target;
      if (target instanceof HTMLSelectElement && !target.closest('[role="dialog"]')) target.blur();
    };
    window.addEventListener("keydown", onKey);
    window.addEventListener("change", onChange);
    return () => {
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("change", onChange);
    };
  }, []);
}
