import { describe, expect, it } from "vitest";
import { LIVE_SCRIPTURE_ID } from "../library/records";
import { item, slide } from "../room/testing/sampleItems";
import { ITEM_SEARCH_CHARS, itemEntries, paletteGroups } from "./paletteEntries";

const codes = ["KJV", "LSG"];

describe("palette groups", () => {
  it("with nothing typed: items, then the fourteen actions, then the seven themes", () => {
    const groups = paletteGroups("", codes, itemEntries({ a: item("a", "Tu es la lumière") }));
    expect(groups.map((g) => [g.heading, g.entries.length])).toEqual([
      ["Chants & éléments", 1],
      ["Actions", 14],
      ["Fonds", 7],
    ]);
    const actions = groups[1].entries;
    expect(actions[0]).toMatchObject({ label: "Diapositive suivante", hint: "→" });
    expect(actions[13].label).toBe("Réglages (Bibles, logo, église)");
    expect(groups[2].entries[0]).toMatchObject({ value: "fond Aurore", label: "Fond « Aurore »" });
  });

  it.each([
    { typed: "Jn 3:16", shown: "Jean 3:16", note: "a reference" },
    { typed: "  ps 23 ", shown: "Psaumes 23", note: "a whole chapter, padded" },
    { typed: "1 Co 13:4-7 KJV", shown: "1 Corinthiens 13:4-7", note: "with an installed code" },
    { typed: "Jn", shown: undefined, note: "no digit" },
    { typed: "3", shown: undefined, note: "one character" },
    { typed: "Tu es la lumière", shown: undefined, note: "a song title" },
    { typed: "Xyzzy 3:16", shown: undefined, note: "an unknown book" },
  ])("Bible group for '$typed': $note", ({ typed, shown }) => {
    const [first] = paletteGroups(typed, codes, []);
    if (shown === undefined) {
      expect(first.heading).not.toBe("Bible");
      return;
    }
    expect(first.heading).toBe("Bible");
    const [live, open] = first.entries;
    expect(live).toMatchObject({
      value: `bible ${typed}`,
      strong: shown,
      hint: "Entrée = en direct",
      alwaysVisible: true,
      // The typed text goes to the store unchanged; the store's preferences pick the versions.
      effect: { type: "scripture", reference: typed },
    });
    expect(open).toMatchObject({
      value: `bible-open ${typed}`,
      label: "Ouvrir dans le module Bible",
      alwaysVisible: true,
      effect: { type: "bibleTab" },
    });
  });
});

describe("item entries", () => {
  it("search title and the first 400 characters of the lyrics, in the store's order", () => {
    const long = "a".repeat(ITEM_SEARCH_CHARS + 50);
    const entries = itemEntries({
      z: item("z", "Zachée", [slide(["Descends vite", "de ton arbre"]), slide(["Aujourd'hui"])]),
      [LIVE_SCRIPTURE_ID]: item(LIVE_SCRIPTURE_ID, "Jean 3:16", [], "scripture"),
      l: item("l", "Long", [slide([long])], "announcement"),
    });
    expect(entries.map((e) => e.value)).toEqual([
      "Zachée Descends vite de ton arbre Aujourd'hui",
      `Long ${"a".repeat(ITEM_SEARCH_CHARS)}`,
    ]);
    expect(entries[1]).toMatchObject({ hint: "Annonce", effect: { type: "select", itemId: "l" } });
  });

  it("two items with the same text still get distinct values", () => {
    const twice = itemEntries({ a: item("a", "Saint"), b: item("b", "Saint") });
    expect(new Set(twice.map((e) => e.value)).size).toBe(2);
    expect(twice.map((e) => e.value.replace(/\u200b/g, "").trim())).toEqual(["Saint", "Saint"]);
  });
});
