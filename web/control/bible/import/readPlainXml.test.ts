import { describe, expect, it } from "vitest";
import { countVerses } from "../bibleVersion";
import { readPlainXml } from "./readPlainXml";

const FIXTURE = `\uFEFF<?xml version="1.0" encoding="utf-8"?>
<bible translation="Reina Valera NT 1858" info="Public Domain 1858">
  <testament name="New">
    <book number="40">
      <chapter number="1">
        <verse number="1">Libro de la generacion de Jesu-Cristo,</verse>
        <verse number="2">Abraham engendró á Isaac<note>una nota</note>;</verse>
        <verse number="3"/>
      </chapter>
    </book>
    <book name="John">
      <chapter number="3"><verse number="16">Porque de tal manera amó Dios al mundo,</verse></chapter>
    </book>
    <book number="99" name="Nada"><chapter number="1"><verse number="1">perdido</verse></chapter></book>
  </testament>
</bible>`;

describe("readPlainXml", () => {
  const bible = readPlainXml(FIXTURE);

  it("reads books by number, else by name, notes as plain text", () => {
    expect(bible.books.Matt[0]).toEqual([
      "Libro de la generacion de Jesu-Cristo,",
      "Abraham engendró á Isaacuna nota;",
    ]);
    expect(bible.books.John[2][15]).toBe("Porque de tal manera amó Dios al mundo,");
    expect(countVerses(bible)).toBe(3);
  });

  it("names the version after its translation unless a name is typed", () => {
    expect(bible).toMatchObject({ name: "Reina Valera NT 1858", source: "Import XML" });
    expect(readPlainXml(FIXTURE, { name: "RV" }).name).toBe("RV");
  });
});
