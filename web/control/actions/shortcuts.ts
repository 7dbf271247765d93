// What one key press in the control room does, from the room actions' keys. The window's one key
// listener asks this module, then runs the action it names; keeping the decision pure lets a
// table test every rule.

import type { PageKeySteps } from "../library/roomPrefs";
import { roomActions, type RoomActionName } from "./roomActions";

export type KeyPress = {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey?: boolean;
  /** The element receiving the key, or an ancestor, is a text field, a select or editable. */
  inEditable: boolean;
};

export type ShortcutEffect =
  | { type: "togglePalette" }
  | { type: "closeModal" }
  /** Leaves the text field the key was typed in, giving the keys back to the room. */
  | { type: "leaveField" }
  | { type: "action"; action: RoomActionName }
  /** Slide `index` (zero-based) of the selected item. */
  | { type: "goLive"; index: number };

export type ShortcutDecision = { effect: ShortcutEffect; preventDefault: boolean } | null;

// Inputs that take no typing (boxes, sliders, buttons) do not hold the room's keys.
const KEYLESS_INPUTS = ["checkbox", "radio", "range", "button", "submit", "reset", "color", "file"];

/** What counts as an editable target, for `Element.closest`. */
export const EDITABLE_SELECTOR = [
  `input${KEYLESS_INPUTS.map((type) => `:not([type="${type}"])`).join("")}`,
  "textarea",
  "select",
  '[contenteditable="true"]',
].join(", ");

/**
 * Keys the browser would also act on, scrolling the page or, for Enter, pressing the focused
 * button (the slide card just clicked): the room keeps them.
 */
const KEPT_KEYS = new Set(["ArrowRight", "ArrowLeft", "PageDown", "PageUp", " ", "Enter"]);

const actionByKey: ReadonlyMap<string, RoomActionName> = new Map(
  roomActions.flatMap((action) => action.keys.map((key) => [key, action.name] as const)),
);

const actionByCommandKey: ReadonlyMap<string, RoomActionName> = new Map(
  roomActions.flatMap((action) =>
    (action.commandKeys ?? []).map((key) => [key, action.name] as const),
  ),
);

/** "z", "shift+z": the letter in lower case whatever Caps Lock says, Shift named. */
const commandKey = (press: KeyPress) =>
  `${press.shiftKey ? "shift+" : ""}${press.key.toLowerCase()}`;

export type RoomKeysState = {
  modalOpen: boolean;
  hasSelection: boolean;
  /** Something waits in the preview: Enter sends it (else Enter is the focused control's). */
  hasCue?: boolean;
  /** What Page ↓ / Page ↑ step through; items unless set. */
  pageKeys?: PageKeySteps;
};

/** With Page ↓ / Page ↑ set to step slides, as a presentation clicker expects. */
const SLIDE_PAGE_KEYS: Readonly<Record<string, RoomActionName>> = {
  PageDown: "next",
  PageUp: "prev",
};

export function decideShortcut(press: KeyPress, state: RoomKeysState): ShortcutDecision {
  const command = press.ctrlKey || press.metaKey;
  // Always active, also in fields and dialogs.
  if (command && press.key.toLowerCase() === "k") {
    return { effect: { type: "togglePalette" }, preventDefault: true };
  }
  if (state.modalOpen) {
    return press.key === "Escape"
      ? { effect: { type: "closeModal" }, preventDefault: false }
      : null;
  }
  // Escape leaves a field rather than clearing the screen; a second Escape then clears it.
  if (press.inEditable && press.key === "Escape" && !command && !press.altKey)
    return { effect: { type: "leaveField" }, preventDefault: true };
  if (press.inEditable || press.altKey) return null;
  if (command) {
    // Ctrl+Z and the like: in a field they stay the field's own.
    const action = actionByCommandKey.get(commandKey(press));
    return action ? { effect: { type: "action", action }, preventDefault: true } : null;
  }

  let action = actionByKey.get(press.key.length === 1 ? press.key.toLowerCase() : press.key);
  if (action === "sendPreview" && !state.hasCue) return null;
  if (state.pageKeys === "slide") action = SLIDE_PAGE_KEYS[press.key] ?? action;
  if (action)
    return { effect: { type: "action", action }, preventDefault: KEPT_KEYS.has(press.key) };
  if (/^[1-9]$/.test(press.key) && state.hasSelection) {
    return { effect: { type: "goLive", index: Number(press.key) - 1 }, preventDefault: false };
  }
  return null;
}
