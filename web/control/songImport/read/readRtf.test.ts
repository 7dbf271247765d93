import { describe, expect, it } from "vitest";
import { readRtf } from "./readRtf";

describe("readRtf", () => {
  it.each([
    {
      note: "paragraphs and a line break",
      rtf: "{\\rtf1 Un\\par Deux\\line Trois}",
      lines: ["Un", "Deux", "Trois"],
    },
    {
      note: "tables of fonts, colours and styles are not text",
      rtf: "{\\rtf1{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s1 Normal;}}\\f0 Gloire}",
      lines: ["Gloire"],
    },
    {
      note: "\\* destinations and list numbering are skipped, nested groups kept",
      rtf: "{\\rtf1{\\*\\generator Riched20;}{\\pntext\\f0 1.\\tab}{\\b Saint}{\\i , saint}}",
      lines: ["Saint, saint"],
    },
    {
      note: "\\'hh in the document's code page (1252 by default)",
      rtf: "{\\rtf1\\ansi C\\'9cur \\'e9lu}",
      lines: ["Cœur élu"],
    },
    {
      note: "another code page",
      rtf: "{\\rtf1\\ansi\\ansicpg1250 P\\'f8\\'edtel}",
      lines: ["Přítel"],
    },
    {
      note: "a font's charset decides its bytes",
      rtf: "{\\rtf1{\\fonttbl{\\f1\\fcharset238 X;}}\\f1 \\'9a}",
      lines: ["š"],
    },
    {
      note: "an unescaped byte of the upper half is in the code page",
      rtf: "{\\rtf1 l\x92eau}",
      lines: ["l’eau"],
    },
    { note: "\\uN drops its one-character fallback", rtf: "{\\rtf1 s\\u229?de}", lines: ["såde"] },
    {
      note: "\\uc2 drops two, a \\'hh counting as one",
      rtf: "{\\rtf1\\uc2 \\u8364\\'80?x}",
      lines: ["€x"],
    },
    {
      note: "negative \\u values are the upper half",
      rtf: "{\\rtf1 \\u-4064?}",
      lines: ["\uf020"],
    },
    { note: "escaped braces and backslash", rtf: "{\\rtf1 a\\{b\\}c\\\\d}", lines: ["a{b}c\\d"] },
    {
      note: "typographic words",
      rtf: "{\\rtf1 \\lquote Tis\\rquote  \\emdash  ok}",
      lines: ["‘Tis’ — ok"],
    },
    { note: "source line breaks are not text", rtf: "{\\rtf1 Une\r\nligne}", lines: ["Uneligne"] },
    {
      note: "an unclosed group ends the text without throwing",
      rtf: "{\\rtf1 Fin{\\b",
      lines: ["Fin"],
    },
    {
      note: "blank paragraphs are kept (they separate slides)",
      rtf: "{\\rtf1 A\\par\\par B}",
      lines: ["A", "", "B"],
    },
  ])("$note", ({ rtf, lines }) => {
    expect(readRtf(rtf)).toEqual(lines);
  });
});
