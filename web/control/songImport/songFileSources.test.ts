import { describe, expect, it } from "vitest";
import { MAX_DROPPED_FILES, chosenSongFiles } from "./songFileSources";

describe("chosenSongFiles", () => {
  it("keeps the most one import reads and counts the rest, instead of cutting silently", () => {
    const many = Array.from(
      { length: MAX_DROPPED_FILES + 3 },
      (_, i) => new File(["x"], `${i}.txt`),
    );
    const { files, leftOut } = chosenSongFiles(many);
    expect(files).toHaveLength(MAX_DROPPED_FILES);
    expect(files[0]).toMatchObject({ name: "0.txt", file: many[0] });
    expect(leftOut).toBe(3);
    expect(chosenSongFiles(many.slice(0, 2)).leftOut).toBe(0);
  });
});
