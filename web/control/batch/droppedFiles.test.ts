import { describe, expect, it } from "vitest";
import { dragHasFiles, droppedFiles } from "./droppedFiles";

const file = (name: string) => new File(["x"], name);
const item = (isDirectory: boolean | null) => ({
  kind: "file",
  webkitGetAsEntry: () => (isDirectory === null ? null : { isDirectory }),
});

describe("droppedFiles", () => {
  it("keeps the files and leaves out the folders", () => {
    const files = [file("a.png"), file("Photos"), file("b.mp4")];
    expect(
      droppedFiles({ files, items: [item(false), item(true), item(null)] }).map((f) => f.name),
    ).toEqual(["a.png", "b.mp4"]);
  });

  it("keeps every file when the drop carries no entries to tell folders by", () => {
    const files = [file("a.png"), file("b.png")];
    expect(droppedFiles({ files })).toHaveLength(2);
    expect(
      droppedFiles({ files, items: [{ kind: "string" }, item(false), item(false)] }),
    ).toHaveLength(2);
  });
});

describe("dragHasFiles", () => {
  it.each([
    [["Files"], true],
    [["text/plain", "Files"], true],
    [["text/uri-list", "text/html"], false],
  ])("%j → %s", (types, expected) => expect(dragHasFiles(types)).toBe(expected));
});
