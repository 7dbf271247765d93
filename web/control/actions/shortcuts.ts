// What one key press in the control room does, from the room actions' keys. The window's one key
// listener asks this module, then runs the action it names; keeping the decision pure lets a
// table test every rule.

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

/** Keys that would also scroll the page: the room keeps them. */
const SCROLLING_KEYS = new Set(["ArrowRight", "ArrowLeft", "PageDown", "PageUp", " "]);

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

export function decideShortcut(
  press: KeyPress,
  state: { modalOpen: boolean; hasSelection: boolean },
): ShortcutDecision {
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

  const action = actionByKey.get(press.key.length === 1 ? press.key.toLowerCase() : press.key);
  if (action)
    return { effect: { type: "action", action }, preventDefault: SCROLLING_KEYS.has(press.key) };
  if (/^[1-9]$/.test(press.key) && state.hasSelection) {
    return { effect: { type: "goLive", index: Number(press.key) - 1 }, preventDefault: false };
  }
  return null;
}
