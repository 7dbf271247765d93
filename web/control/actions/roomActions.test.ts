import { describe, expect, it } from "vitest";
import { roomActions } from "./roomActions";
import { shortcutHelp } from "./shortcutHelp";
import { decideShortcut } from "./shortcuts";

describe("the room actions' table", () => {
  it("runs each action from each of its keys, and every key belongs to one action only", () => {
    const owners = new Map<string, string>();
    for (const action of roomActions)
      for (const key of action.keys) {
        expect(owners.get(key), `${key} of ${action.name}`).toBeUndefined();
        owners.set(key, action.name);
        const press = { key, ctrlKey: false, metaKey: false, altKey: false, inEditable: false };
        const decision = decideShortcut(press, {
          modalOpen: false,
          hasSelection: true,
          hasCue: true,
        });
        expect(decision?.effect).toEqual({ type: "action", action: action.name });
      }
  });

  it("gives every action with keys the hint and the help line shown for them", () => {
    for (const action of roomActions.filter((a) => a.keys.length > 0)) {
      expect(action.hint, action.name).toBeTruthy();
      expect(action.help?.[0], action.name).toContain(action.hint);
    }
  });

  it("reminds the keys in the settings in their order, with the two that are not actions", () => {
    expect(shortcutHelp.map(([key]) => key)).toEqual([
      "→ / Espace",
      "←",
      "Page ↓",
      "Page ↑",
      "1 … 9",
      "Entrée",
      "Échap",
      "B",
      "L",
      "D",
      "Ctrl / ⌘ + Z",
      "Ctrl / ⌘ + Maj + Z, Ctrl + Y",
      "Ctrl / ⌘ + K",
    ]);
  });
});
