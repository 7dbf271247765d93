// What one key press in the control room does. The window's one key listener asks this module,
// then calls the store action it names; keeping the decision pure lets a table test every rule.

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
  | { type: "next" }
  | { type: "prev" }
  | { type: "clear" }
  | { type: "blackout" }
  | { type: "logo" }
  | { type: "dualLook" }
  /** Slide `index` (zero-based) of the selected item. */
  | { type: "goLive"; index: number };

export type ShortcutDecision = { effect: ShortcutEffect; preventDefault: boolean } | null;

/** What counts as an editable target, for `Element.closest`. */
export const EDITABLE_SELECTOR = 'input, textarea, select, [contenteditable="true"]';

const NEXT_KEYS = new Set(["ArrowRight", "PageDown", " "]);
const PREV_KEYS = new Set(["ArrowLeft", "PageUp"]);
const LETTER_EFFECTS: Readonly<Record<string, ShortcutEffect>> = {
  b: { type: "blackout" },
  l: { type: "logo" },
  d: { type: "dualLook" },
};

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
  if (press.inEditable || command || press.altKey) return null;

  if (NEXT_KEYS.has(press.key)) return { effect: { type: "next" }, preventDefault: true };
  if (PREV_KEYS.has(press.key)) return { effect: { type: "prev" }, preventDefault: true };
  if (press.key === "Escape") return { effect: { type: "clear" }, preventDefault: false };
  const letter = LETTER_EFFECTS[press.key.toLowerCase()];
  if (letter && press.key.length === 1) return { effect: letter, preventDefault: false };
  if (/^[1-9]$/.test(press.key) && state.hasSelection) {
    return { effect: { type: "goLive", index: Number(press.key) - 1 }, preventDefault: false };
  }
  return null;
}
