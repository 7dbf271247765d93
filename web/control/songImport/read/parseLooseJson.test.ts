import { describe, expect, it } from "vitest";
import { parseLooseJson } from "./parseLooseJson";

describe("parseLooseJson", () => {
  it.each([
    ['{"a": [1, -2.5e1, true, false, null]}', { a: [1, -25, true, false, null] }],
    ["{Songs:[{ID:3,Text:'x'}],}", { Songs: [{ ID: 3, Text: "x" }] }],
    [
      '{Text:"line one\r\nline\ttwo \\"q\\" \\\\ \\u00e9"}',
      { Text: 'line one\r\nline\ttwo "q" \\ é' },
    ],
    ["[1, 2, ]", [1, 2]],
  ])("reads %j", (text, value) => {
    expect(parseLooseJson(text)).toEqual({ value });
  });

  it.each([
    ['{a: "never closed}', "chaîne non terminée"],
    ["{a 1}", "« : » attendu"],
    ["{a: 1 b: 2}", "« , » ou « } » attendu"],
    ["{a: nope}", "valeur attendue"],
    ["{} {}", "texte après la fin"],
    ["[".repeat(100), "imbrication trop profonde"],
  ])("refuses %j (%s)", (text, error) => {
    const result = parseLooseJson(text);
    expect("error" in result && result.error).toContain(error);
  });
});
