import { describe, expect, it } from "vitest";
import { importFileKind, sortImportFiles } from "./importFileKinds";

describe("importFileKind", () => {
  it.each([
    { name: "Plan.pdf", type: "", expected: "pdf", note: "a PDF by its name" },
    { name: "PLAN.PDF", type: "", expected: "pdf", note: "whatever the case" },
    { name: "scan", type: "application/pdf", expected: "pdf", note: "a PDF by its type" },
    { name: "Annonces.pptx", type: "", expected: "presentation", note: "PowerPoint" },
    {
      name: "Annonces.ppt",
      type: "application/vnd.ms-powerpoint",
      expected: "presentation",
      note: "old PowerPoint",
    },
    { name: "Noël.odp", type: "", expected: "presentation", note: "LibreOffice Impress" },
    { name: "Culte.key", type: "", expected: "presentation", note: "Keynote" },
    { name: "chant.pro", type: "", expected: "other", note: "a ProPresenter song is a song file" },
    { name: "pdf", type: "", expected: "other", note: "a name without extension" },
    { name: "chants/amazing.xml", type: "text/xml", expected: "other", note: "OpenLyrics" },
  ])("$note", ({ name, type, expected }) => expect(importFileKind({ name, type })).toBe(expected));

  it("sorts a mixed drop keeping each kind's order", () => {
    const files = ["a.pdf", "x.txt", "b.pptx", "c.PDF", "y.cho"].map((name) => ({
      name,
      type: "",
    }));
    const sorted = sortImportFiles(files);
    expect(
      [sorted.pdfs, sorted.presentations, sorted.others].map((l) => l.map((f) => f.name)),
    ).toEqual([["a.pdf", "c.PDF"], ["b.pptx"], ["x.txt", "y.cho"]]);
  });
});
