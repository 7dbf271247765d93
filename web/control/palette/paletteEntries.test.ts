import { BookOpen } from "lucide-react";
import { describe, expect, it } from "vitest";
import { LIVE_SCRIPTURE_ID } from "../library/records";
import { item, slide } from "../room/testing/sampleItems";
import { defaultFilter } from "cmdk";
import {
  ITEM_SEARCH_CHARS,
  itemEntries,
  paletteGroups,
  planEntries,
  rankPalette,
  type PaletteGroup,
} from "./paletteEntries";

const codes = ["KJV", "LSG"];

describe("palette groups", () => {
  it("with nothing typed: items, plans, then the actions, then the seven themes", () => {
    const plan = (id: string, name: string, updatedAt: number, itemIds: string[] = []) => ({
      id,
      name,
      itemIds,
      updatedAt,
    });
    const plans = planEntries([
      plan("p1", "Culte du 3 janvier", 1, ["a"]),
      plan("p2", "Mariage Dupont", 5, ["a", "b"]),
      plan("p3", "Mariage Dupont", 2),
    ]);
    const groups = paletteGroups(
      "",
      codes,
      itemEntries({ a: item("a", "Tu es la lumière") }),
      plans,
    );
    expect(groups.map((g) => [g.heading, g.entries.length])).toEqual([
      ["Chants & éléments", 1],
      ["Programmes", 3],
      ["Actions", 29],
      ["Fonds", 7],
    ]);
    // The most recently changed first; two plans of one name stay two entries.
    expect(groups[1].entries.map((e) => [e.label, e.hint, e.effect])).toEqual([
      ["Ouvrir le programme « Mariage Dupont »", "2 éléments", { type: "plan", planId: "p2" }],
      ["Ouvrir le programme « Mariage Dupont »", "0 élément", { type: "plan", planId: "p3" }],
      ["Ouvrir le programme « Culte du 3 janvier »", "1 élément", { type: "plan", planId: "p1" }],
    ]);
    expect(new Set(groups[1].entries.map((e) => e.value)).size).toBe(3);
    const actions = groups[2].entries;
    expect(actions[0]).toMatchObject({ label: "Diapositive suivante", hint: "→" });
    expect(actions[2]).toMatchObject({ label: "Élément suivant", hint: "Page ↓" });
    expect(actions[4]).toMatchObject({ label: "Envoyer l'aperçu à l'antenne", hint: "Entrée" });
    expect(actions.map((a) => a.label)).toContain("Nouveau programme");
    expect(actions.at(-1)?.label).toBe("Réglages (Bibles, logo, église)");
    expect(groups[3].entries[0]).toMatchObject({ value: "fond Aurore", label: "Fond « Aurore »" });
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

describe("ranking", () => {
  // A scorer whose order is easy to read: a prefix beats a match elsewhere.
  const score = (value: string, search: string) =>
    value.startsWith(search) ? 1 : value.includes(search) ? 0.5 : 0;
  const entry = (value: string, alwaysVisible = false) => ({
    value,
    label: value,
    icon: BookOpen,
    alwaysVisible,
    effect: { type: "bibleTab" as const },
  });
  const groups: PaletteGroup[] = [
    {
      id: "bible",
      heading: "Bible",
      entries: [entry("bible x", true), entry("bible-open x", true)],
    },
    {
      id: "items",
      heading: "Chants",
      entries: [entry("a ab"), entry("ab"), entry("zz"), entry("b ab")],
    },
    { id: "actions", heading: "Actions", entries: [entry("xab")] },
    { id: "themes", heading: "Fonds", entries: [entry("zz")] },
  ];
  const shape = (ranked: PaletteGroup[]) =>
    ranked.map((g) => [g.id, g.entries.map((e) => e.value)]);

  it.each([
    {
      search: "",
      want: [
        ["bible", ["bible x", "bible-open x"]],
        ["items", ["a ab", "ab", "zz", "b ab"]],
        ["actions", ["xab"]],
        ["themes", ["zz"]],
      ],
      note: "nothing typed: every entry in list order",
    },
    {
      search: "ab",
      want: [
        ["items", ["ab", "a ab", "b ab"]],
        ["actions", ["xab"]],
        ["bible", ["bible x", "bible-open x"]],
      ],
      note: "zero scores hidden, best first, ties keep their order, always-visible entries stay",
    },
    {
      search: "x",
      want: [
        ["actions", ["xab"]],
        ["bible", ["bible x", "bible-open x"]],
      ],
      note: "a group takes the place of its best entry",
    },
  ])("$note", ({ search, want }) => {
    const scoresOf = (g: PaletteGroup) => g.entries.map((e) => score(e.value, search));
    expect(shape(rankPalette(groups, search, scoresOf))).toEqual(want);
  });

  it("draws the best entries of a long group and counts the others", () => {
    const long: PaletteGroup = {
      id: "items",
      heading: "Chants",
      entries: ["a1", "b", "a2", "a3", "a4"].map((v) => entry(v)),
    };
    const scoresOf = (g: PaletteGroup) =>
      g.entries.map((e) => (e.value.startsWith("a") ? Number(e.value[1]) / 10 : 0));
    const [ranked] = rankPalette([long], "a", scoresOf, 2);
    expect(ranked.entries.map((e) => e.value)).toEqual(["a4", "a3"]);
    expect(ranked.more).toBe(2);
    const [all] = rankPalette([long], "", scoresOf, 2);
    expect([all.entries.map((e) => e.value), all.more]).toEqual([["a1", "b"], 3]);
  });

  it("with the menu's own scorer a theme name beats lyrics that merely hold its letters", () => {
    const items = itemEntries({
      s: item("s", "Tu es la lumière", [
        slide([
          "Au petit matin, quand tout est encore gris,",
          "Ta voix me rejoint et réveille ma vie",
        ]),
        slide([
          "Tu es la lumière au milieu de la nuit,",
          "La flamme qui brûle et jamais ne faiblit",
        ]),
      ]),
    });
    const [first] = rankPalette(paletteGroups("fond braise", codes, items), "fond braise", (g) =>
      g.entries.map((e) => defaultFilter(e.value, "fond braise")),
    );
    expect(first.id).toBe("themes");
    expect(first.entries[0].label).toBe("Fond « Braise »");
  });
});
