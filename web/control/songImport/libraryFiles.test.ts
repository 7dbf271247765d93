import { describe, expect, it } from "vitest";
import { takeLibraryFiles, usePresentationNotice } from "./libraryFiles";
import type { SongFileSource } from "./read/readSongBatch";

const source = (name: string, type = ""): SongFileSource => ({
  name,
  bytes: async () => new ArrayBuffer(0),
  file: new File([], name.split("/").pop()!, { type }),
});

async function take(names: string[]) {
  const songs: string[][] = [];
  const pdfs: string[] = [];
  await takeLibraryFiles(
    { files: names.map((n) => source(n)), leftOut: 0 },
    {
      importSongFiles: async (files) => (songs.push(files.map((f) => f.name)), true),
      importPdf: async (file) => (pdfs.push(file.name), true),
    },
  );
  return { songs, pdfs, notice: usePresentationNotice.getState().names };
}

describe("takeLibraryFiles", () => {
  it("makes loose PDFs documents, one after the other, and names presentations back", async () => {
    expect(await take(["a.cho", "Plan.pdf", "Annonces.pptx", "b.xml", "Culte.PDF"])).toEqual({
      songs: [["a.cho", "b.xml"]],
      pdfs: ["Plan.pdf", "Culte.PDF"],
      notice: ["Annonces.pptx"],
    });
  });

  it("leaves a folder's PDFs and presentations to the song import, which says it cannot read them", async () => {
    expect(await take(["chants/a.cho", "chants/grille.pdf", "chants/diapos.pptx"])).toEqual({
      songs: [["chants/a.cho", "chants/grille.pdf", "chants/diapos.pptx"]],
      pdfs: [],
      notice: [],
    });
  });
});
