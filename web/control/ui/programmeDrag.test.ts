import { describe, expect, it } from "vitest";
import {
  droppedEntry,
  insertPosition,
  programmeTakes,
  PROGRAMME_ENTRY_DRAG,
} from "./programmeDrag";

describe("programme drags", () => {
  const passage = {
    id: "p",
    kind: "scripture",
    title: "Jean 3:16",
    slides: [
      {
        id: "s",
        kind: "scripture",
        section: "scripture",
        label: "16",
        text: { lines: ["Car Dieu"] },
      },
    ],
  };

  it.each<{ note: string; data: string; expected: unknown }>([
    {
      note: "a library row",
      data: '{"type":"item","id":"a"}',
      expected: { type: "item", id: "a" },
    },
    {
      note: "a media card",
      data: '{"type":"media","id":"m"}',
      expected: { type: "media", id: "m" },
    },
    {
      note: "a passage, read as a stored item is",
      data: JSON.stringify({ type: "passage", item: passage }),
      expected: { type: "passage", item: expect.objectContaining({ id: "p", title: "Jean 3:16" }) },
    },
    { note: "a passage without an item", data: '{"type":"passage"}', expected: null },
    { note: "an id that is not text", data: '{"type":"item","id":4}', expected: null },
    { note: "another kind", data: '{"type":"file","id":"x"}', expected: null },
    { note: "not JSON", data: "Bienvenue", expected: null },
    { note: "nothing (another page's drag)", data: "", expected: null },
  ])("reads $note", ({ data, expected }) => expect(droppedEntry(data)).toEqual(expected));

  it("takes its own rows and entries, never files or text", () => {
    expect(programmeTakes([PROGRAMME_ENTRY_DRAG])).toBe(true);
    expect(programmeTakes(["application/x-tavelune-programme-position"])).toBe(true);
    expect(programmeTakes(["Files"])).toBe(false);
    expect(programmeTakes(["text/plain"])).toBe(false);
  });

  it.each([
    [2, false, 2],
    [2, true, 3],
    [-1, true, 0],
  ])("a drop on row %i (lower half: %s) lands at entry %i", (over, after, at) =>
    expect(insertPosition(over, after)).toBe(at),
  );
});
