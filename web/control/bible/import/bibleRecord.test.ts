import { describe, expect, it } from "vitest";
import { codeFromAbbreviation, codeFromName } from "./bibleRecord";

describe("codes made for a version the operator left without one", () => {
  it.each([
    ["King James Version", "KJV"],
    ["Ostervald 1877", "O1877"],
    ["Louis Segond 1910", "LS1910"],
    ["Épître aux Églises", "EAE"],
    ["Reina-Valera", "RV"],
    ["Bible", ""],
    ["Bible importée", ""],
  ])("from the name %j: %j", (name, code) => {
    expect(codeFromName(name)).toBe(code);
  });

  it.each([
    [" KJV ", "KJV"],
    ["bo1877", "BO1877"],
    ["S.B.L.", "SBL"],
    ["French Louis Segond", ""],
  ])("from the file's abbreviation %j: %j", (text, code) => {
    expect(codeFromAbbreviation(text)).toBe(code);
  });
});
