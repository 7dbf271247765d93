import { describe, expect, it } from "vitest";
import { decideShortcut, type KeyPress } from "./shortcuts";

const press = (key: string, extra: Partial<KeyPress> = {}): KeyPress => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  inEditable: false,
  ...extra,
});

const idle = { modalOpen: false, hasSelection: true };
const dialog = { modalOpen: true, hasSelection: true };

describe("decideShortcut", () => {
  it.each([
    { note: "right arrow", p: press("ArrowRight"), want: "next", prevent: true },
    { note: "page down", p: press("PageDown"), want: "nextItem", prevent: true },
    { note: "space outside fields", p: press(" "), want: "next", prevent: true },
    { note: "left arrow", p: press("ArrowLeft"), want: "prev", prevent: true },
    { note: "page up", p: press("PageUp"), want: "prevItem", prevent: true },
    { note: "escape clears", p: press("Escape"), want: "clear", prevent: false },
    { note: "b", p: press("b"), want: "blackout", prevent: false },
    { note: "Shift+B still toggles", p: press("B"), want: "blackout", prevent: false },
    { note: "l", p: press("L"), want: "logo", prevent: false },
    { note: "d", p: press("d"), want: "dualLook", prevent: false },
    { note: "Ctrl+K", p: press("k", { ctrlKey: true }), want: "togglePalette", prevent: true },
    { note: "⌘+Shift+K", p: press("K", { metaKey: true }), want: "togglePalette", prevent: true },
    { note: "Ctrl+Z", p: press("z", { ctrlKey: true }), want: "undo", prevent: true },
    { note: "⌘+Z", p: press("z", { metaKey: true }), want: "undo", prevent: true },
    { note: "Ctrl+Z, Caps Lock on", p: press("Z", { ctrlKey: true }), want: "undo", prevent: true },
    {
      note: "Ctrl+Shift+Z",
      p: press("Z", { ctrlKey: true, shiftKey: true }),
      want: "redo",
      prevent: true,
    },
    { note: "Ctrl+Y", p: press("y", { ctrlKey: true }), want: "redo", prevent: true },
  ])("$note → $want", ({ p, want, prevent }) => {
    const effect = want === "togglePalette" ? { type: want } : { type: "action", action: want };
    expect(decideShortcut(p, idle)).toEqual({ effect, preventDefault: prevent });
  });

  it.each([
    { note: "Alt+B", p: press("b", { altKey: true }) },
    { note: "Ctrl+B", p: press("b", { ctrlKey: true }) },
    { note: "⌘+→", p: press("ArrowRight", { metaKey: true }) },
    {
      note: "Ctrl+Z in a field (its own undo)",
      p: press("z", { ctrlKey: true, inEditable: true }),
    },
    { note: "Ctrl+Alt+Z", p: press("z", { ctrlKey: true, altKey: true }) },
    { note: "z alone", p: press("z") },
    { note: "space typed in a field", p: press(" ", { inEditable: true }) },
    { note: "b typed in a field", p: press("b", { inEditable: true }) },
    { note: "0 is not a slide", p: press("0") },
    { note: "an unknown key", p: press("x") },
    { note: "a named key that starts with a shortcut letter", p: press("Delete") },
  ])("$note does nothing", ({ p }) => {
    expect(decideShortcut(p, idle)).toBeNull();
  });

  it.each([
    {
      note: "Enter with a slide in the preview sends it",
      key: "Enter",
      state: { hasCue: true },
      want: "sendPreview",
    },
    // Enter then presses the focused button, as it does anywhere.
    {
      note: "Enter with nothing in the preview is left alone",
      key: "Enter",
      state: {},
      want: null,
    },
    {
      note: "Page ↓ set to slides steps one slide",
      key: "PageDown",
      state: { pageKeys: "slide" },
      want: "next",
    },
    {
      note: "Page ↑ set to slides steps back one",
      key: "PageUp",
      state: { pageKeys: "slide" },
      want: "prev",
    },
    {
      note: "Page ↓ set to items goes to the next item",
      key: "PageDown",
      state: { pageKeys: "item" },
      want: "nextItem",
    },
    {
      note: "→ is a slide whatever the Page keys do",
      key: "ArrowRight",
      state: { pageKeys: "slide" },
      want: "next",
    },
  ] as const)("$note", ({ key, state, want }) => {
    const decision = decideShortcut(press(key), { ...idle, ...state });
    expect(decision).toEqual(
      want === null ? null : { effect: { type: "action", action: want }, preventDefault: true },
    );
  });

  it("Enter typed in a field or with a dialog open stays the field's or the dialog's", () => {
    expect(
      decideShortcut(press("Enter", { inEditable: true }), { ...idle, hasCue: true }),
    ).toBeNull();
    expect(decideShortcut(press("Enter"), { ...dialog, hasCue: true })).toBeNull();
  });

  it("escape in a field leaves it instead of clearing the screen", () => {
    expect(decideShortcut(press("Escape", { inEditable: true }), idle)).toEqual({
      effect: { type: "leaveField" },
      preventDefault: true,
    });
  });

  it("digits go to a slide of the selected item only", () => {
    expect(decideShortcut(press("1"), idle)?.effect).toEqual({ type: "goLive", index: 0 });
    expect(decideShortcut(press("9"), idle)?.effect).toEqual({ type: "goLive", index: 8 });
    expect(decideShortcut(press("5"), { modalOpen: false, hasSelection: false })).toBeNull();
  });

  it("with a dialog open only Escape (close) and Ctrl+K act, also inside its fields", () => {
    expect(decideShortcut(press("Escape"), dialog)?.effect).toEqual({ type: "closeModal" });
    expect(decideShortcut(press("Escape", { inEditable: true }), dialog)?.effect).toEqual({
      type: "closeModal",
    });
    for (const key of ["ArrowRight", " ", "b", "1"])
      expect(decideShortcut(press(key), dialog)).toBeNull();
    expect(decideShortcut(press("z", { ctrlKey: true }), dialog)).toBeNull();
    expect(decideShortcut(press("k", { ctrlKey: true, inEditable: true }), dialog)?.effect).toEqual(
      {
        type: "togglePalette",
      },
    );
  });
});
