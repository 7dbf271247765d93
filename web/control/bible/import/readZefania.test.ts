import { describe, expect, it } from "vitest";
import { countVerses } from "../bibleVersion";
import { readZefania } from "./readZefania";

const FIXTURE = `<?xml version="1.0" encoding="utf-8"?>
<!--Visit the online documentation for Zefania XML Markup-->
<XMLBIBLE xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" biblename="Bible d'essai">
  <INFORMATION><title>Titre à ignorer</title></INFORMATION>
  <BIBLEBOOK bnumber="1" bname="Genèse">
    <CHAPTER cnumber="1">
      <VERS vnumber="1">Au commencement, <STYLE css="font-style:italic">Dieu</STYLE> créa<NOTE type="x-studynote">une note</NOTE> les cieux.</VERS>
      <VERS vnumber="2">La terre<DIV><NOTE>note dans une division</NOTE></DIV> était informe.</VERS>
      <VERS vnumber="3"><gr str="559">Dieu</gr> <STYLE fs="italic">dit</STYLE><style fs="super">1</style>.</VERS>
      <VERS vnumber="4"/>
      <VERS vnumber="5">   </VERS>
    </CHAPTER>
  </BIBLEBOOK>
  <BIBLEBOOK bnumber="19" bname="Psaumes">
    <CHAPTER cnumber="23">
      <CAPTION vref="1">Cantique de David.</CAPTION>
      <VERS vnumber="1">L&apos;Éternel est mon berger.</VERS>
    </CHAPTER>
  </BIBLEBOOK>
  <BIBLEBOOK bname="Jean">
    <CHAPTER cnumber="3"><VERS vnumber="16">Car Dieu a tant aimé le monde.</VERS></CHAPTER>
  </BIBLEBOOK>
  <BIBLEBOOK bnumber="70" bname="Tobie">
    <CHAPTER cnumber="1"><VERS vnumber="1">Livre inconnu.</VERS></CHAPTER>
  </BIBLEBOOK>
  <BIBLEBOOK bnumber="0" bsname="Ap">
    <CHAPTER cnumber="22"><VERS vnumber="21">Que la grâce soit avec tous!</VERS></CHAPTER>
    <CHAPTER cnumber="201"><VERS vnumber="1">Chapitre hors limites.</VERS></CHAPTER>
  </BIBLEBOOK>
</XMLBIBLE>`;

describe("readZefania", () => {
  const bible = readZefania(FIXTURE);

  it.each([
    ["Gen", 1, 1, "Au commencement, Dieu créa les cieux."],
    ["Gen", 1, 2, "La terre était informe."],
    ["Gen", 1, 3, "Dieu dit."],
    ["Ps", 23, 1, "L'Éternel est mon berger."],
    ["John", 3, 16, "Car Dieu a tant aimé le monde."],
    ["Rev", 22, 21, "Que la grâce soit avec tous!"],
  ])("%s %i:%i is %j", (id, c, v, text) => expect(bible.books[id][c - 1][v - 1]).toBe(text));

  it("keeps only the verses with text, never captions or notes", () => {
    expect(countVerses(bible)).toBe(6);
    expect(Object.keys(bible.books).sort()).toEqual(["Gen", "John", "Ps", "Rev"]);
    expect(bible.books.Gen[0]).toHaveLength(3);
  });

  it("takes the name from biblename unless one is typed", () => {
    expect(bible).toMatchObject({ name: "Bible d'essai", code: "", lang: "fr" });
    expect(bible.source).toBe("Import Zefania XML");
    expect(readZefania(FIXTURE, { name: "Ma Bible", code: "tst", lang: "en" })).toMatchObject({
      name: "Ma Bible",
      code: "TST",
      lang: "en",
    });
  });

  it("moves a book numbered like the next one to the missing number before it", () => {
    const xml = `<XMLBIBLE>
      <BIBLEBOOK bnumber="8"><CHAPTER cnumber="1"><VERS vnumber="1">Ruth 1:1</VERS></CHAPTER></BIBLEBOOK>
      <BIBLEBOOK bnumber="10"><CHAPTER cnumber="1"><VERS vnumber="1">1 Samuel 1:1</VERS></CHAPTER></BIBLEBOOK>
      <BIBLEBOOK bnumber="10"><CHAPTER cnumber="1"><VERS vnumber="1">2 Samuel 1:1</VERS></CHAPTER></BIBLEBOOK>
      <BIBLEBOOK bnumber="11"><CHAPTER cnumber="1"><VERS vnumber="1">1 Rois 1:1</VERS></CHAPTER></BIBLEBOOK>
    </XMLBIBLE>`;
    const { books } = readZefania(xml);
    expect(books["1Sam"][0][0]).toBe("1 Samuel 1:1");
    expect(books["2Sam"][0][0]).toBe("2 Samuel 1:1");
    expect(books["1Kgs"][0][0]).toBe("1 Rois 1:1");
  });

  it("merges a book split in two elements when the number before is taken", () => {
    const xml = `<XMLBIBLE>
      <BIBLEBOOK bnumber="18"><CHAPTER cnumber="1"><VERS vnumber="1">Job</VERS></CHAPTER></BIBLEBOOK>
      <BIBLEBOOK bnumber="19"><CHAPTER cnumber="1"><VERS vnumber="1">Ps 1</VERS></CHAPTER></BIBLEBOOK>
      <BIBLEBOOK bnumber="19"><CHAPTER cnumber="42"><VERS vnumber="1">Ps 42</VERS></CHAPTER></BIBLEBOOK>
    </XMLBIBLE>`;
    const { books } = readZefania(xml);
    expect(books.Job[0][0]).toBe("Job");
    expect([books.Ps[0][0], books.Ps[41][0]]).toEqual(["Ps 1", "Ps 42"]);
  });
});
