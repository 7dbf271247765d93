import { describe, expect, it } from "vitest";
import { isPdfPrintable, toPdfText, UNPRINTABLE_MARK as M } from "./pdfText";

const kept = (input: string, note: string) => ({ input, text: input, lost: [], omitted: [], note });
const lingalaTones = "Nzambe azali malamu, tɛ́ɛ, mbɔ̀tɛ"; // tone marks on ɛ and ɔ have no single letter

describe("toPdfText", () => {
  it.each([
    kept("cœur «\u202fSeigneur\u202f» l’Éternel — Noël !", "French typography"),
    kept("přítele, rámě, Dvořák, ůžasný", "Czech"),
    kept("Zażółć gęślą jaźń", "Polish"),
    kept("Mert úgy szerette Isten a világot; őszülő fűzfa", "Hungarian"),
    kept("Căci atât de mult a iubit Dumnezeu lumea, încât și țara", "Romanian"),
    kept("Vì Đức Chúa Trời yêu thương thế gian", "Vietnamese"),
    kept(lingalaTones.normalize("NFC"), "Lingala with tone marks"),
    kept("Ɓ ɓ Ɗ ɗ Ƙ ƙ Ŋ ŋ Ƴ ƴ Ǝ ǝ", "Hausa, Fula and other African Latin letters"),
    kept("Οὕτως γὰρ ἠγάπησεν ὁ θεὸς τὸν κόσμον", "polytonic Greek"),
    kept("Ибо так возлюбил Бог мир", "Russian"),
    kept("וַתֹּאמֶר רוּת אַל־תִּפְגְּעִי־בִי", "Hebrew with its points"),
    kept("¹⁶ Car Dieu ¹⁷ En ♪ ✝", "verse numbers and the signs of song sheets"),
    { input: "e\u0301te\u0301", text: "été", lost: [], omitted: [], note: "marks composed" },
    { input: "a\tb\u00adc\u200bd", text: "a bcd", lost: [], omitted: [], note: "invisible" },
    { input: "ＡＢ", text: "AB", lost: [], omitted: [], note: "full-width letters" },
    {
      input: "וַיְהִ֗י בִּימֵי֙",
      text: "וַיְהִי בִּימֵי",
      lost: [],
      omitted: ["accents de cantillation hébreux"],
      note: "cantillation the font lacks is left out and named",
    },
    {
      input: "Allah: الله أكبر, amen",
      text: `Allah: ${M}, amen`,
      lost: ["arabe"],
      omitted: [],
      note: "Arabic needs shaping: one mark for the run",
    },
    { input: "Merci 🙏🏽 !", text: `Merci ${M} !`, lost: ["emoji"], omitted: [], note: "" },
    { input: "Je t’aime ❤️ ♥", text: `Je t’aime ${M} ♥`, lost: ["emoji"], omitted: [], note: "" },
    { input: "Touche 1️⃣", text: `Touche ${M}`, lost: ["emoji"], omitted: [], note: "keycap" },
    { input: "主 est là", text: `${M} est là`, lost: ["chinois"], omitted: [], note: "" },
  ])("$input ($note)", ({ input, text, lost, omitted }) => {
    expect(toPdfText(input)).toEqual({ text, lostScripts: lost, omittedMarks: omitted });
  });
});

describe("isPdfPrintable", () => {
  it("answers from the font's own ranges, edges included", () => {
    expect([" ", "~", "\u00a0", "ɛ", "ő", "Ω", "ж", "א", "ỹ", "€"].every(isPdfPrintable)).toBe(
      true,
    );
    expect(["\u007f", "\u0591", "ب", "😀", "\u{1d400}"].some(isPdfPrintable)).toBe(false);
  });
});
