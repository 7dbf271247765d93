import { describe, expect, it } from "vitest";
import { codeBoxText, formOverrides } from "./bibleImportForm";

describe("the import form", () => {
  it.each([
    ["lsg", "LSG"],
    ["segond-21-revisee", "SEGOND-21-RE"],
    ["", ""],
  ])("the code box turns %j into %j", (typed, shown) => expect(codeBoxText(typed)).toBe(shown));

  it.each([
    [{ code: "", name: "", lang: "en" }, { lang: "en" }],
    [
      { code: " WEB ", name: "  ", lang: "fr" },
      { lang: "fr", code: "WEB" },
    ],
    [
      { code: "LSG", name: "Louis Segond", lang: "fr" },
      { lang: "fr", code: "LSG", name: "Louis Segond" },
    ],
  ])("%j overrides %j", (form, overrides) => expect(formOverrides(form)).toEqual(overrides));
});
