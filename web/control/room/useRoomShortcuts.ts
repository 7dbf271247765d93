// The room's one key listener on the whole window: decides with `decideShortcut`, acts through
// the store's actions only.
import { useEffect } from "react";
import { useControlStore } from "../library/useControlStore";
import { runRoomAction } from "./roomActions";
import { decideShortcut, EDITABLE_SELECTOR, type ShortcutEffect } from "./shortcuts";

function inEditable(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(EDITABLE_SELECTOR) !== null;
}

function apply(effect: ShortcutEffect): void {
  const store = useControlStore.getState();
  switch (effect.type) {
    case "togglePalette":
      return store.open(store.modal === "palette" ? null : "palette");
    case "closeModal":
      return store.open(null);
    case "action":
      return runRoomAction(store, effect.action);
    case "goLive":
      if (store.selectedId !== null) store.goLive(store.selectedId, effect.index);
      return;
  }
}

export function useRoomShortcuts(): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const { modal, selectedId } = useControlStore.getState();
      const decision = decideShortcut(
        {
          key: event.key,
          ctrlKey: event.ctrlKey,
          metaKey: event.metaKey,
          altKey: event.altKey,
          inEditable: inEditable(event.target),
        },
        { modalOpen: modal !== null, hasSelection: selectedId !== null },
      );
      if (!decision) return;
      if (decision.preventDefault) event.preventDefault();
      apply(decision.effect);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);
}
