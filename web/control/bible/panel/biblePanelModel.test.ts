import { describe, expect, it } from "vitest";
import { addVerse, type BibleBooks, type BibleVersion } from "../bibleVersion";
import { demoBibles } from "../demoBibles";
import {
  ABSENT_VERSE,
  bookChoices,
  chapterStep,
  hitReference,
  isLiveSlide,
  NO_BIBLE_MESSAGE,
  NO_HIT_MESSAGE,
  panelPassage,
  primaryVersion,
  searchAll,
  searchFirst,
  secondaryVersion,
  SHORT_QUERY_MESSAGE,
  themeCards,
  type PanelPrefs,
} from "./biblePanelModel";

function version(code: string, verses: [string, number, number, string][]): BibleVersion {
  const books: BibleBooks = {};
  for (const [id, c, v, text] of verses) addVerse(books, id, c, v, text);
  return { code, name: code, lang: "fr", source: "Import", books };
}

const OST = version("OST", [
  ["Ps", 23, 1, "L’Eternel est mon berger"],
  ["John", 3, 16, "Car Dieu a tant aimé le monde"],
  ["John", 21, 1, "Après cela, Jésus se montra"],
  ["Matt", 11, 29, "je suis doux et humble de cœur"],
]);
const [LSG, KJV] = demoBibles;
const prefs = (p: Partial<PanelPrefs> = {}): PanelPrefs => ({
  primary: "LSG",
  secondary: "KJV",
  layout: "split",
  ...p,
});

describe("the versions in use", () => {
  it.each([
    { note: "the preferred ones", p: prefs(), primary: "LSG", secondary: "KJV" },
    {
      note: "a primary not installed: the first",
      p: prefs({ primary: "DARBY" }),
      primary: "KJV",
      secondary: undefined,
    },
    {
      note: "no second version",
      p: prefs({ secondary: null }),
      primary: "LSG",
      secondary: undefined,
    },
    {
      note: "a second version equal to the primary",
      p: prefs({ primary: "KJV" }),
      primary: "KJV",
      secondary: undefined,
    },
  ])("$note", ({ p, primary, secondary }) => {
    const bibles = [KJV, LSG, OST];
    expect(primaryVersion(bibles, p)?.code).toBe(primary);
    expect(secondaryVersion(bibles, p)?.code).toBe(secondary);
  });
});

describe("panelPassage", () => {
  it("gives one verse per slide with the second version beside it, or groups up to 260 characters", () => {
    const single = panelPassage("Jn 3:16-18", [KJV, LSG], prefs(), false);
    expect("slides" in single && single.slides.map((s) => [s.label, s.secondary?.version])).toEqual(
      [
        ["Jean 3:16", "KJV"],
        ["Jean 3:17", "KJV"],
        ["Jean 3:18", "KJV"],
      ],
    );
    const grouped = panelPassage("Jn 3:16-18", [KJV, LSG], prefs({ secondary: null }), true);
    expect("slides" in grouped && grouped.slides.map((s) => s.label)).toEqual([
      // 3:16 and 3:17 together are 263 characters.
      "Jean 3:16",
      "Jean 3:17-18",
    ]);
  });

  it.each([
    { note: "no version installed", bibles: [], input: "Jn 3:16", error: NO_BIBLE_MESSAGE },
    {
      note: "a text that is no reference",
      bibles: [LSG],
      input: "Xyz 3",
      error: "Référence non reconnue : « Xyz 3 »",
    },
    {
      note: "a passage beyond the demonstration",
      bibles: [LSG],
      input: "Jean 5:1",
      error:
        "Jean 5:1 n'est pas dans LSG (extraits de démonstration : importez la version complète).",
    },
  ])("shows the message for $note", ({ bibles, input, error }) => {
    expect(panelPassage(input, bibles, prefs(), false)).toEqual({ error });
  });
});

describe("chapter arrows and the book selector", () => {
  it.each([
    { applied: "Jn 3:16-18", delta: 1, to: "Jean 4" },
    { applied: "Jn 3:16-18", delta: -1, to: "Jean 2" },
    { applied: "Jean 1", delta: -1, to: "Jean 1" },
    // OST has John up to chapter 21: the last one stays.
    { applied: "Jean 21", delta: 1, to: "Jean 21" },
    // A book the primary does not have at all counts one chapter.
    { applied: "Ruth 1", delta: 1, to: "Ruth 1" },
    { applied: "Jn 3:16 KJV", delta: 1, to: "Jean 4" },
    { applied: "pas une référence", delta: 1, to: undefined },
  ] as const)("$applied, $delta gives $to", ({ applied, delta, to }) => {
    expect(chapterStep(applied, [KJV, OST], prefs({ primary: "OST" }), delta)).toBe(to);
  });

  it("does nothing without a version", () => {
    expect(chapterStep("Jean 3", [], prefs(), 1)).toBeUndefined();
  });

  it("disables the books the primary lacks", () => {
    const choices = bookChoices(OST);
    expect(choices).toHaveLength(66);
    expect(choices.filter((c) => !c.disabled).map((c) => c.name)).toEqual([
      "Psaumes",
      "Matthieu",
      "Jean",
    ]);
  });
});

describe("searchAll", () => {
  it("searches every version in list order, at most 60 hits each, tagged with the code", () => {
    const many = version(
      "MANY",
      Array.from(
        { length: 150 },
        (_, i) =>
          ["Prov", 1 + Math.floor(i / 100), (i % 100) + 1, "berger"] as [
            string,
            number,
            number,
            string,
          ],
      ),
    );
    const result = searchAll([OST, many, LSG], "berger");
    const hits = "hits" in result ? result.hits : [];
    expect(hits.slice(0, 2).map((h) => `${h.code} ${hitReference(h)}`)).toEqual([
      "OST Psaumes 23:1",
      "MANY Proverbes 1:1",
    ]);
    expect(hits.filter((h) => h.code === "MANY")).toHaveLength(60);
    expect(hits.at(-1)?.code).toBe("LSG");
  });

  it.each([
    ["be", SHORT_QUERY_MESSAGE],
    ["  be  ", SHORT_QUERY_MESSAGE],
    ["xyz", NO_HIT_MESSAGE],
  ])("%j shows %j", (query, message) => {
    expect(searchAll([OST, LSG], query)).toEqual({ message });
  });

  it.each(["berger", "dieu", "coeur", "xyz", "be", "monde car"])(
    "the first hits of %j are the start of the whole list",
    (query) => {
      const bibles = [OST, LSG, KJV];
      for (const count of [1, 2, 5, 12, 500]) {
        const all = searchAll(bibles, query);
        const first = searchFirst(bibles, query, count);
        if ("message" in all) expect(first).toEqual(all);
        else expect(first).toEqual({ hits: all.hits.slice(0, count) });
      }
    },
  );

  it("finds the ligature typed out in every version", () => {
    const result = searchAll([OST, LSG], "coeur");
    expect("hits" in result && result.hits.map((h) => `${h.code} ${hitReference(h)}`)).toEqual([
      "OST Matthieu 11:29",
      "LSG Matthieu 11:29",
      "LSG Jean 14:27",
      "LSG Philippiens 4:7",
    ]);
  });
});

describe("themeCards", () => {
  it("lists the ten themes with each reference's first verse in the primary", () => {
    const cards = themeCards(OST, [OST]);
    expect(cards.map((c) => c.theme)).toHaveLength(10);
    const love = cards[0];
    expect(love.references[0]).toEqual({
      text: "Jn 3:16",
      label: "Jean 3:16",
      firstVerse: "Car Dieu a tant aimé le monde",
    });
    expect(love.references[1]).toEqual({
      text: "1 Co 13:4-7",
      label: "1 Corinthiens 13:4-7",
      firstVerse: ABSENT_VERSE,
    });
    expect(themeCards(undefined, [])[9].references[0].firstVerse).toBe(ABSENT_VERSE);
  });
});

describe("isLiveSlide", () => {
  const passage = {
    title: "Jean 3:16-18 · LSG",
    slides: [{ label: "Jean 3:16" }, { label: "Jean 3:17" }],
  };
  const live = {
    liveItemId: "bible-live",
    index: 1,
    program: { label: "Jean 3:17" },
    liveTitle: "Jean 3:16-18 · LSG",
  };
  it.each([
    { note: "the live slide", view: live, index: 1, expected: true },
    { note: "another card", view: live, index: 0, expected: false },
    { note: "after a clear", view: { ...live, program: null }, index: 1, expected: false },
    { note: "another item live", view: { ...live, liveItemId: "song" }, index: 1, expected: false },
    {
      note: "another passage live",
      view: { ...live, liveTitle: "Psaumes 23 · LSG" },
      index: 1,
      expected: false,
    },
    {
      note: "the same passage grouped otherwise",
      view: { ...live, program: { label: "Jean 3:16-17" } },
      index: 1,
      expected: false,
    },
  ])("$note", ({ view, index, expected }) => {
    expect(isLiveSlide(view, "bible-live", passage, index)).toBe(expected);
  });
});
