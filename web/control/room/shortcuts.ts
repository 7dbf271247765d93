// What one key press in the control room does. The window's one key listener asks this module,
// then calls the store action it names; keeping the decision pure lets a table test every rule.

import type { RoomAction } from "./roomActions";

export type KeyPress = {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  /** The element receiving the key, or an ancestor, is a text field, a select or editable. */
  inEditable: boolean;
};

export type ShortcutEffect =
  | { type: "togglePalette" }
  | { type: "closeModal" }
  /** Leaves the text field the key was typed in, giving the keys back to the room. */
  | { type: "leaveField" }
  | { type: "action"; action: RoomAction }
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

const NEXT_KEYS = new Set(["ArrowRight", "PageDown", " "]);
const PREV_KEYS = new Set(["ArrowLeft", "PageUp"]);
const LETTER_ACTIONS: Readonly<Record<string, RoomAction>> = {
  b: "blackout",
  l: "logo",
  d: "dualLook",
};

const act = (action: RoomAction, preventDefault: boolean): ShortcutDecision => ({
  effect: { type: "action", action },
  preventDefault,
});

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
  if (press.inEditable || command || press.altKey) return null;

  if (NEXT_KEYS.has(press.key)) return act("next", true);
  if (PREV_KEYS.has(press.key)) return act("prev", true);
  if (press.key === "Escape") return act("clear", false);
  const letter = press.key.length === 1 ? LETTER_ACTIONS[press.key.toLowerCase()] : undefined;
  if (letter) return act(letter, false);
  if (/^[1-9]$/.test(press.key) && state.hasSelection) {
    return { effect: { type: "goLive", index: Number(press.key) - 1 }, preventDefault: false };
  }
  return null;
}
