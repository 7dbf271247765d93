import { describe, expect, it } from "vitest";
import { backupSize, restoreQuestion } from "./restoreText";

const many = <T>(n: number, value: T): T[] => Array.from({ length: n }, () => value);

describe("restore words", () => {
  it("says what is replaced by what", () => {
    const question = restoreQuestion(
      { items: many(12, {} as never), bibles: many(2, {} as never) },
      { items: many(1, {} as never), bibles: [] },
      new Date(2026, 2, 8, 10, 42).getTime(),
    );
    expect(question).toMatch(/^Restaurer la sauvegarde du dimanche 8 mars 2026 à 10:42 \?/);
    expect(question).toContain("(12 éléments, 2 Bibles, le programme, les médias et les réglages)");
    expect(question).toContain("par la sienne : 1 élément et 0 Bible.");
  });

  it.each([
    [512, "1 ko"],
    [840 * 1024, "840 ko"],
    [1.25 * 1024 * 1024, "1,3 Mo"],
    [64 * 1024 * 1024, "64 Mo"],
  ])("sizes %d bytes as %s", (bytes, text) => expect(backupSize(bytes)).toBe(text));
});
