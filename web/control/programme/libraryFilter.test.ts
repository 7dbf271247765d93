import { describe, expect, it } from "vitest";
import { LIVE_SCRIPTURE_ID, type Item } from "../library/records";
import { item, slide } from "../room/testing/sampleItems";
import { filterLibrary, matchLibrary, type LibraryMatch } from "./libraryFilter";
import { orderLibrary, sortLibrary } from "./libraryOrder";

const library = Object.fromEntries(
  [
    item("1", "Écoute ton Dieu", [slide(["Il t'appelle", "par ton nom"])]),
    item("2", "A toi la gloire", [slide(["Ô Ressuscité"]), slide(["à toi la victoire"])]),
    item("3", "eternel est mon berger", [slide(["Rien ne me manque"])]),
    item("4", "Zachée", [slide(["Descends vite", "de ton arbre"])]),
    item("5", "Élève-toi", []),
    item(LIVE_SCRIPTURE_ID, "Jean 3:16 · LSG", [slide(["Car Dieu a tant aimé"])], "scripture"),
  ].map((i) => [i.id, i]),
);
const sorted = sortLibrary(library);
const titles = (query: string) => filterLibrary(sorted, query).map((i) => i.title);

describe("library list", () => {
  it("sorts by title in French order (accents and case do not push a title to the end)", () => {
    expect(sorted.map((i) => i.title)).toEqual([
      "A toi la gloire",
      "Écoute ton Dieu",
      "Élève-toi",
      "eternel est mon berger",
      "Zachée",
    ]);
  });

  it.each([
    {
      query: "",
      want: ["A toi la gloire", "Écoute ton Dieu", "Élève-toi", "eternel est mon berger", "Zachée"],
      note: "empty query lists all but the transient scripture item",
    },
    {
      query: "   ",
      want: ["A toi la gloire", "Écoute ton Dieu", "Élève-toi", "eternel est mon berger", "Zachée"],
      note: "blank is empty",
    },
    { query: "  ZACH ", want: ["Zachée"], note: "trimmed and case-insensitive on titles" },
    {
      query: "ton",
      want: ["Écoute ton Dieu", "Zachée"],
      note: "title or lyrics, kept in title order",
    },
    {
      query: "par ton nom",
      want: ["Écoute ton Dieu"],
      note: "lines of one slide are joined by spaces",
    },
    { query: "descends vite de", want: ["Zachée"], note: "also across the lines of a slide" },
    { query: "ressuscité à toi", want: [], note: "never across two slides" },
    { query: "ecoute", want: [], note: "accents are not folded" },
    { query: "gloire ô", want: [], note: "never from the title into the lyrics" },
    { query: "car dieu", want: [], note: "the transient scripture item is never listed" },
    { query: "xyz", want: [], note: "no match" },
  ])("$note", ({ query, want }) => {
    expect(titles(query)).toEqual(want);
  });

  it("sees an edited item's new lyrics (the cached text belongs to the old record)", () => {
    const edited = { ...library["4"], slides: [slide(["Aujourd'hui je viens chez toi"])] };
    const again = sortLibrary({ ...library, "4": edited });
    expect(filterLibrary(again, "aujourd'hui").map((i) => i.id)).toEqual(["4"]);
    expect(filterLibrary(again, "descends")).toEqual([]);
  });
});

describe("narrowing as the operator types", () => {
  it.each([
    {
      steps: ["t", "to", "ton", "ton ", "ton n"],
      note: "each letter narrows the previous matches",
    },
    { steps: ["ton", "to", "t", ""], note: "deleting searches the whole library again" },
    { steps: ["zach", "écoute"], note: "a new word is not a narrowing" },
    { steps: ["  t", "  to ", "TON"], note: "spaces and case as the field holds them" },
  ])("$note", ({ steps }) => {
    let previous: LibraryMatch | undefined;
    for (const query of steps) {
      previous = matchLibrary(sorted, query, previous);
      expect(previous.items).toEqual(filterLibrary(sorted, query));
    }
  });

  it("never narrows a result that belongs to another library", () => {
    const before = matchLibrary(sorted, "ton");
    const grown = sortLibrary({ ...library, n: item("n", "Tonnerre de grâce") });
    expect(matchLibrary(grown, "tonn", before).items.map((i) => i.id)).toEqual(["n"]);
  });
});

describe("a library changed while a query is typed", () => {
  const ton = (id: string, title: string) => item(id, title, [slide(["ton nom"])]);
  it.each([
    { note: "a new item that matches", put: [ton("n", "Nouveau")] },
    { note: "a new item that does not", put: [item("n", "Nouveau")] },
    { note: "an edit that stops matching", put: [item("1", "Écoute ton Dieu")], query: "appelle" },
    { note: "an edit that starts matching", put: [ton("3", "eternel est mon berger")] },
    { note: "a match renamed moves", put: [{ ...library["4"], title: "Arbre" }] },
    { note: "a match deleted", drop: "1" },
    { note: "a new match under a title already listed", put: [ton("0", "Zachée")] },
  ])("$note: the same rows as searching the library again", ({ put = [], drop, query = "ton" }) => {
    const before = orderLibrary(library);
    const next: Record<string, Item> = { ...library };
    if (drop) delete next[drop];
    for (const i of put) next[i.id] = i;
    const after = orderLibrary(next, before);
    const shown = matchLibrary(
      after.sorted,
      query,
      matchLibrary(before.sorted, query),
      after.change,
    );
    expect(after.change).toBeDefined();
    expect(shown.items).toEqual(filterLibrary(after.sorted, query));
    expect(shown.from).toBe(after.sorted);
  });
});
