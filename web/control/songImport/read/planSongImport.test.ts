import { describe, expect, it } from "vitest";
import type { Item } from "../../library/records";
import { duplicateKey, fileOutcome, planSongImport, type FileOutcome } from "./planSongImport";
import { readSongFile } from "./readSongFile";

const file = (name: string, text: string): FileOutcome =>
  fileOutcome(readSongFile(name, new TextEncoder().encode(text)), 7);

const stored = (title: string, ...lines: string[]): Item => ({
  id: title,
  kind: "song",
  title,
  slides: [{ id: "s", kind: "song", section: "verse", label: "Couplet 1", text: { lines } }],
  createdAt: 0,
  updatedAt: 0,
});

describe("planSongImport", () => {
  it("compares title and first two lines without case, accents or punctuation", () => {
    const a = stored("Ô Dieu, tu es bon", "Tu es bon,", "Ta grâce est là", "autre");
    expect(duplicateKey(a)).toBe(
      duplicateKey(stored("o dieu tu es bon!", "TU ES BON", "ta grace est la")),
    );
    expect(duplicateKey(a)).not.toBe(
      duplicateKey(stored("Ô Dieu, tu es bon", "Tu es bon,", "Autre")),
    );
    expect(duplicateKey(a)).not.toBe(
      duplicateKey(stored("Ô Dieu", "Tu es bon,", "Ta grâce est là")),
    );
  });

  it("sorts a batch into new songs, duplicates of the library or of the batch, and failures", () => {
    const library = [
      stored("Amen", "Amen, amen", "Alléluia"),
      { ...stored("Annonce", "Amen, amen"), kind: "announcement" as const },
    ];
    const plan = planSongImport(
      [
        file("amen.txt", "Amen\n\nAmen, amen\nAlléluia"),
        file("annonce.txt", "Annonce\n\nAmen, amen"),
        file("gloire.txt", "Gloire\n\nGloire à Dieu"),
        file("gloire 2.txt", "GLOIRE\n\nGloire à Dieu !"),
        file("vide.xml", "<song/>"),
      ],
      library,
    );
    expect(plan.fresh.map((e) => [e.file, e.item.title, e.item.createdAt])).toEqual([
      ["annonce.txt", "Annonce", 7],
      ["gloire.txt", "Gloire", 7],
    ]);
    expect(plan.duplicates.map((e) => [e.file, e.existing])).toEqual([
      ["amen.txt", "Amen"],
      ["gloire 2.txt", "Gloire"],
    ]);
    expect(plan.failed.map((f) => f.file)).toEqual(["vide.xml"]);
  });
});
