import { describe, expect, it } from "vitest";
import { BibleImportError, importFailureMessage } from "./bibleImportError";
import {
  codeFromFileName,
  codeFromFileNames,
  importBibleFile,
  importBibleFiles,
  type BibleImportResult,
} from "./importBibleFile";

const ZEFANIA = `<XMLBIBLE biblename="Z"><BIBLEBOOK bnumber="43"><CHAPTER cnumber="3"><VERS vnumber="16">Car Dieu</VERS></CHAPTER></BIBLEBOOK></XMLBIBLE>`;
const OSIS = `<osis><osisText><verse osisID="John.3.16">For God</verse></osisText></osis>`;
const PLAIN = `<bible><book number="43"><chapter number="3"><verse number="16">Porque</verse></chapter></book></bible>`;
const USFM = "\\id JHN\n\\c 3\n\\v 16 For God";
const NATIVE = JSON.stringify({ code: "seg", books: { John: [[], [], ["Car Dieu"]] } });
// The \id line comes after the characters that decide the format.
const LATE_ID = `\\rem ${"x".repeat(4000)}\n\\id JHN\n\\c 3\n\\v 16 For God`;
const ROWS = JSON.stringify([{ book: 43, chapter: 3, verse: 16, text: "For God" }]);

function outcome(result: BibleImportResult): string {
  if ("error" in result) return `${result.error.name}: ${result.error.message}`;
  return `${result.format} ${result.bible.code}`;
}

describe("importBibleFile", () => {
  it.each([
    ["lsg.xml", ZEFANIA, "zefania LSG"],
    ["kjv.osis", OSIS, "osis OSIS"],
    ["rv.xml", PLAIN, "xml RV"],
    ["jhn.usfm", USFM, "usfm JHN"],
    ["JHN.SFM", LATE_ID, "usfm JHN"],
    ["notes.txt", "\n  \\id JHN web\n\\c 3\n\\v 16 For God", "usfm NOTES"],
    ["seg.json", NATIVE, "tavelune-json SEG"],
    ["rows.json", `\n ${ROWS}`, "json ROWS"],
    ["bom.xml", `\uFEFF${ZEFANIA}`, "zefania BOM"],
    ["bom.json", `\uFEFF${NATIVE}`, "tavelune-json SEG"],
    ["upper.xml", ZEFANIA.replace("<XMLBIBLE", "<xmlbible"), "zefania UPPER"],
    ["osis.xml", `<?xml version="1.0"?>\n<OSIS>${OSIS}</OSIS>`, "osis OSIS"],
  ])("reads %s as %j", (name, text, expected) => {
    expect(outcome(importBibleFile(name, text))).toBe(expected);
  });

  it.each([
    ["notes.txt", "Jean 3:16 Car Dieu a tant aimé le monde", "Format non reconnu"],
    ["empty.xml", "", "Format non reconnu"],
    ["osisx.xml", "<osisText>", "Format non reconnu"],
    ["late.xml", `${" ".repeat(4000)}${ZEFANIA}`, "Format non reconnu"],
    ["late.txt", LATE_ID, "Format non reconnu"],
    ["empty.xml", "<XMLBIBLE></XMLBIBLE>", "Aucun verset"],
    [
      "deutero.usfm",
      "\\id TOB\n\\c 1\n\\v 1 Tobit",
      "Livre non pris en charge (TOB) : seuls les 66",
    ],
    ["front.usfm", "\\id FRT\n\\is Preface\n\\ip Text", "Livre non pris en charge (FRT)"],
    [
      "two.usfm",
      "\\id TOB\n\\c 1\n\\v 1 T\n\\id SIR\n\\c 1\n\\v 1 S",
      "Livres non pris en charge (TOB, SIR)",
    ],
    ["noid.usfm", "\\c 1\n\\v 1 No book", "Aucun verset"],
    ["none.json", "[]", "Aucun verset"],
    ["shape.json", '{"hello": 1}', "Structure JSON non reconnue"],
  ])("fails on %s with an import error (%s)", (name, text, message) => {
    const result = importBibleFile(name, text);
    expect("error" in result && result.error).toBeInstanceOf(BibleImportError);
    expect(outcome(result)).toContain(message);
  });

  it("passes the JSON parser's own error on", () => {
    const result = importBibleFile("bad.json", '{"code": "x", ');
    expect("error" in result && result.error).toBeInstanceOf(SyntaxError);
  });

  it("lets the operator's values win over the file's", () => {
    const native = JSON.stringify({
      code: "seg",
      name: "Segond 21",
      lang: "fr",
      license: "Libre",
      books: { John: [[], [], ["Car Dieu"]] },
    });
    const result = importBibleFile("x.json", native, {
      code: "Mine",
      name: "Ma Bible",
      lang: "ln",
      license: "Privée",
    });
    expect("bible" in result && result.bible).toMatchObject({
      code: "MINE",
      name: "Ma Bible",
      lang: "ln",
      license: "Privée",
    });
  });

  it.each([
    [{}, { code: "seg" }, { code: "SEG", name: "seg", lang: "fr" }],
    [{ code: "abc" }, { code: "seg" }, { code: "ABC", name: "abc" }],
    [{}, { code: "averyveryverylongcode" }, { code: "AVERYVERYVER" }],
    [{}, { code: "", name: "Nom" }, { code: "MABIBLE", name: "Nom" }],
    [{}, { code: "" }, { code: "MABIBLE", name: "Bible importée" }],
  ])("makes the new record from %j and the file's %j", (overrides, file, expected) => {
    const text = JSON.stringify({ ...file, books: { John: [[], [], ["Car Dieu"]] } });
    const result = importBibleFile("ma-bible.json", text, overrides);
    expect("bible" in result && result.bible).toMatchObject(expected);
    expect("bible" in result && "license" in result.bible).toBe(false);
  });
});

describe("importBibleFiles", () => {
  const usfm = (code: string, verse = "Text.") => `\\id ${code} web\n\\c 1\n\\v 1 ${verse}`;
  const outcomeWithWarnings = (result: BibleImportResult) =>
    "error" in result
      ? result.error.message
      : [result.bible.code, Object.keys(result.bible.books), ...result.warnings];

  it.each([
    {
      note: "several USFM books make one version, skipping the files of other books",
      files: [
        ["00-FRTeng-web.usfm", "\\id FRT\n\\ip Preface"],
        ["02-GENeng-web.usfm", usfm("GEN")],
        ["41-TOBeng-web.usfm", usfm("TOB")],
        ["70-MATeng-web.usfm", usfm("MAT")],
      ],
      overrides: {},
      expected: ["ENGWEB", ["Gen", "Matt"], "2 fichiers ignorés : livres non pris en charge"],
    },
    {
      note: "a .txt book is USFM by its \\id line; the code box wins over the names",
      files: [
        ["gen.txt", usfm("GEN")],
        ["exo.usfm", usfm("EXO", "Exodus\\f + \\ft unclosed")],
      ],
      overrides: { code: "web" },
      expected: ["WEB", ["Gen", "Exod"], "1 note sans marque de fin, arrêtée au verset suivant"],
    },
    {
      note: "only files of other books",
      files: [
        ["a.usfm", usfm("TOB")],
        ["b.usfm", usfm("SIR")],
      ],
      overrides: {},
      expected: "Livres non pris en charge (TOB, SIR) : seuls les 66 livres sont importés.",
    },
    {
      note: "a file of another format among them",
      files: [
        ["gen.usfm", usfm("GEN")],
        ["lsg.xml", ZEFANIA],
      ],
      overrides: {},
      expected:
        "Plusieurs fichiers à la fois : seuls des fichiers USFM (un par livre) s'importent ensemble.",
    },
    {
      note: "a book with a book it cannot take inside one file",
      files: [["mixed.usfm", `${usfm("GEN")}\n${usfm("TOB")}`]],
      overrides: {},
      expected: ["MIXED", ["Gen"], "1 livre ignoré, non pris en charge : TOB"],
    },
  ])("$note", ({ files, overrides, expected }) => {
    const result = importBibleFiles(
      files.map(([name, text]) => ({ name, text })),
      overrides,
    );
    expect(outcomeWithWarnings(result)).toEqual(expected);
  });

  it("counts unclosed notes in French", () => {
    const notes = Array.from({ length: 1200 }, (_, i) => `\\v ${(i % 200) + 1} V\\f + n`);
    const chapters = Array.from({ length: 6 }, (_, c) =>
      [`\\c ${c + 1}`, ...notes.slice(c * 200, (c + 1) * 200)].join("\n"),
    );
    const result = importBibleFile("gen.usfm", `\\id GEN\n${chapters.join("\n")}`);
    const count = (1200).toLocaleString("fr-FR");
    expect("bible" in result && result.warnings).toEqual([
      `${count} notes sans marque de fin, arrêtées au verset suivant`,
    ]);
  });
});

describe("codeFromFileNames", () => {
  it.each([
    [["02-GENeng-web.usfm", "03-EXOeng-web.usfm", "106-GLOeng-web.usfm"], "ENGWEB"],
    [["lsg-gen.usfm", "lsg-exo.usfm"], "LSG"],
    [["GEN.usfm", "EXO.usfm"], "BIBLE"],
    [["fr-lsg.xml"], "FRLSG"],
  ])("%j gives %j", (names, code) => expect(codeFromFileNames(names)).toBe(code));
});

describe("codeFromFileName", () => {
  it.each([
    ["fr-lsg.xml", "FRLSG"],
    ["ma-bible.json", "MABIBLE"],
    ["---.json", "BIBLE"],
    [".json", "BIBLE"],
    ["louis-segond-1910.zefania.xml", "LOUISSEG"],
    ["kjv", "KJV"],
    ["Émile_2024.usfm", "MILE2024"],
  ])("%j gives %j", (name, code) => expect(codeFromFileName(name)).toBe(code));
});

describe("importFailureMessage", () => {
  it.each([
    [
      new BibleImportError("Aucun verset trouvé dans ce fichier."),
      "Aucun verset trouvé dans ce fichier.",
    ],
    [new SyntaxError("Unexpected end of JSON input"), "Unexpected end of JSON input"],
    [new TypeError("x is undefined"), "fichier illisible."],
    ["thrown text", "fichier illisible."],
  ])("%s", (error, message) => {
    expect(importFailureMessage(error)).toBe(`Import impossible : ${message}`);
  });
});
