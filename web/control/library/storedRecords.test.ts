import { describe, expect, it } from "vitest";
import {
  readBible,
  readBiblePrefs,
  readItem,
  readLook,
  readMedia,
  readPlaylist,
} from "./storedRecords";

describe("readItem", () => {
  it("repairs each field of an old slide by the item's kind", () => {
    const item = readItem({
      id: "c",
      kind: "countdown",
      title: 5,
      slides: [{ id: "s", label: "5:00", text: null, section: "nope", background: { type: "x" } }],
      background: { type: "preset", id: "midnight" },
    });
    expect(item).toEqual({
      id: "c",
      kind: "countdown",
      title: "",
      slides: [
        {
          id: "s",
          kind: "countdown",
          section: "countdown",
          label: "5:00",
          text: { lines: [] },
          countdownSec: 300,
        },
      ],
      background: { type: "preset", id: "midnight" },
      createdAt: 0,
      updatedAt: 0,
    });
  });

  it("keeps a scripture slide's texts and gives a secondary text its layout", () => {
    const slide = {
      id: "v",
      kind: "scripture",
      section: "scripture",
      label: "Jean 3:16",
      text: { lines: ["Car Dieu…"], reference: "Jean 3:16", version: "LSG" },
      secondary: { lines: ["For God…"], reference: "John 3:16", version: "KJV" },
    };
    expect(readItem({ id: "i", kind: "scripture", slides: [slide] })?.slides[0]).toEqual({
      ...slide,
      dualLayout: "split",
    });
  });

  it.each([null, "x", [], { title: "sans id" }, { id: "" }])("drops %j", (stored) => {
    expect(readItem(stored)).toBeUndefined();
  });
});

describe("other records", () => {
  it("repairs a programme, a media record and a Bible", () => {
    expect(readPlaylist({ id: "main", itemIds: ["a", 3, "a"] })).toEqual({
      id: "main",
      name: "Programme",
      itemIds: ["a", "a"],
      updatedAt: 0,
    });
    expect(readMedia({ id: "m", url: "/media/m.webm", type: "movie" })).toEqual({
      id: "m",
      name: "",
      url: "/media/m.webm",
      type: "image",
      createdAt: 0,
    });
    expect(readMedia({ id: "m" })).toBeUndefined();
    expect(readBible({ code: "OST", books: {} })).toEqual({
      code: "OST",
      name: "OST",
      lang: "fr",
      source: "",
      books: {},
    });
    expect(readBible({ code: "OST" })).toBeUndefined();
  });

  it("takes only the valid look fields", () => {
    expect(
      readLook({
        transition: "spin",
        dualLook: false,
        brand: { name: "Église" },
        background: { type: "color", color: "#111" },
      }),
    ).toEqual({ dualLook: false, background: { type: "color", color: "#111" } });
    expect(readLook(null)).toEqual({});
  });

  it.each([
    { stored: null, read: { primary: "LSG", secondary: "KJV", layout: "split" } },
    {
      stored: { primary: "OST", secondary: null, layout: "stacked" },
      read: { primary: "OST", secondary: null, layout: "stacked" },
    },
    {
      stored: { primary: "", secondary: 4, layout: "grid" },
      read: { primary: "LSG", secondary: "KJV", layout: "split" },
    },
  ])("Bible preferences from $stored", ({ stored, read }) => {
    expect(readBiblePrefs(stored)).toEqual(read);
  });
});
