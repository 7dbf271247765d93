import { describe, expect, it } from "vitest";
import { toPdfText, UNPRINTABLE_MARK as M } from "./pdfText";

describe("toPdfText", () => {
  it.each([
    {
      input: "cœur « Seigneur » l’Éternel — Noël",
      text: "cœur « Seigneur » l’Éternel — Noël",
      lost: [],
    },
    {
      input: "«\u202fSeigneur\u202f» !",
      text: "«\u00a0Seigneur\u00a0» !",
      lost: [],
      note: "narrow no-break space",
    },
    { input: "e\u0301te\u0301", text: "été", lost: [], note: "decomposed accents are composed" },
    { input: "¹⁶ Car Dieu ¹⁷ En", text: "¹⁶ Car Dieu ¹⁷ En", lost: [], note: "verse numbers kept" },
    {
      input: "Dvořák, ﬁn",
      text: "Dvorák, fin",
      lost: [],
      note: "Latin letters lose only the accent",
    },
    { input: "a\tb\u00adc\u200bd", text: "a bcd", lost: [] },
    {
      input: "בְּרֵאשִׁית בָּרָא אֱלֹהִים׃",
      text: M,
      lost: ["hébreu"],
      note: "a whole Hebrew verse is one mark",
    },
    { input: "Ἐν ἀρχῇ ἦν ὁ λόγος, καὶ", text: M, lost: ["grec"] },
    { input: "agapè (ἀγάπη) amour", text: `agapè (${M}) amour`, lost: ["grec"] },
    { input: "Merci 🙏 !", text: `Merci ${M} !`, lost: ["emoji"] },
  ])("$input ($note)", ({ input, text, lost }) => {
    expect(toPdfText(input)).toEqual({ text, lostScripts: lost });
  });
});
