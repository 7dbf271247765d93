import { describe, expect, it } from "vitest";
import { parseReference } from "./parseReference";
import { scriptureThemes } from "./scriptureThemes";

describe("scriptureThemes", () => {
  it("lists the ten themes in order", () => {
    expect(scriptureThemes.map((t) => t.theme)).toEqual([
      "Amour",
      "Foi",
      "Paix",
      "Espérance",
      "Force",
      "Pardon",
      "Joie",
      "Salut",
      "Louange",
      "Berger",
    ]);
  });

  it.each([
    ["Hé 11:1", "Heb"],
    ["Ép 2:8-9", "Eph"],
    ["Es 26:3", "Isa"],
    ["Ph 4:6-7", "Phil"],
    ["Lm 3:22-23", "Lam"],
    ["Né 8:10", "Neh"],
    ["Tt 3:5", "Titus"],
    ["1 Jn 4:7-8", "1John"],
    ["2 Co 12:9", "2Cor"],
    ["Mc 11:22-24", "Mark"],
  ])("%j is a reference to %s", (input, id) => {
    expect(parseReference(input)?.book.id).toBe(id);
  });

  it("has references that all parse with a verse", () => {
    const all = scriptureThemes.flatMap((t) => t.references);
    expect(all).toHaveLength(49);
    for (const input of all) expect(parseReference(input)?.verseStart, input).toBeGreaterThan(0);
  });
});
