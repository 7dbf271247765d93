import { describe, expect, it } from "vitest";
import type { SongCredits } from "./records";
import { creditLine, creditOnSlide, exportCredits, readCreditPrefs } from "./songCredits";

describe("creditLine", () => {
  it.each<{
    note: string;
    credits: SongCredits | undefined;
    licence?: string;
    expected: string | undefined;
  }>([
    {
      note: "everything a file gives, in order, with the church's licence",
      credits: {
        authors: [{ name: "John Newton" }],
        copyright: "Domaine public",
        ccli: "22025",
        songbook: { name: "Arc-en-ciel", entry: "512" },
      },
      licence: "1234567",
      expected:
        "John Newton · © Domaine public · CCLI 22025 · Arc-en-ciel n° 512 · Licence CCLI n° 1234567",
    },
    {
      note: "one person for words and music is named once",
      credits: {
        authors: [
          { name: "A. Martin", role: "words" },
          { name: "A. Martin", role: "music" },
          { name: "B. Roy", role: "translation" },
        ],
      },
      expected: "Paroles et musique : A. Martin · Traduction : B. Roy",
    },
    {
      note: "words and music by others; a copyright sign already written is kept",
      credits: {
        authors: [
          { name: "A", role: "words" },
          { name: "B", role: "music" },
          { name: "C", role: "music" },
        ],
        copyright: "© 2001 Éditions   Exemple",
      },
      expected: "Paroles : A · Musique : B, C · © 2001 Éditions Exemple",
    },
    {
      note: "a songbook without a number",
      credits: { songbook: { name: "JEM" } },
      expected: "JEM",
    },
    {
      note: "no credits, no line, even with a licence",
      credits: undefined,
      licence: "1",
      expected: undefined,
    },
    { note: "empty credits", credits: {}, licence: "1", expected: undefined },
  ])("$note", ({ credits, licence, expected }) => {
    expect(creditLine(credits, licence)).toBe(expected);
  });

  it("cuts a copyright notice that runs on", () => {
    expect(creditLine({ copyright: "x".repeat(500) })).toHaveLength(220);
  });
});

describe("creditOnSlide", () => {
  it.each([
    { placement: "first", shown: [true, false, false] },
    { placement: "last", shown: [false, false, true] },
    { placement: "every", shown: [true, true, true] },
    { placement: "none", shown: [false, false, false] },
  ] as const)("$placement", ({ placement, shown }) => {
    expect([0, 1, 2].map((i) => creditOnSlide(placement, i, 3))).toEqual(shown);
  });
});

describe("preferences", () => {
  it("repairs a stored record and defaults to the first slide", () => {
    expect(readCreditPrefs(null)).toEqual({ placement: "first", licence: "" });
    expect(readCreditPrefs({ placement: "sometimes", licence: "  987 " })).toEqual({
      placement: "first",
      licence: "987",
    });
  });

  it("exports credit songs only, and nothing once turned off", () => {
    const song = { kind: "song" as const, credits: { ccli: "1" } };
    const notice = { kind: "announcement" as const, credits: { ccli: "1" } };
    expect(exportCredits({ placement: "last", licence: "" })(song)).toBe("CCLI 1");
    expect(exportCredits({ placement: "last", licence: "" })(notice)).toBeUndefined();
    expect(exportCredits({ placement: "none", licence: "" })(song)).toBeUndefined();
  });
});
