import { describe, expect, it } from "vitest";
import { countVerses } from "../bible/bibleVersion";
import { extractPassage } from "../bible/passage";
import { parseReference } from "../bible/parseReference";
import { searchVerses } from "../bible/searchVerses";
import {
  readBible,
  readBiblePrefs,
  readItem,
  readLook,
  readMedia,
  readProgramme,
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

  it("keeps an imported song's credits, dropping the fields that are not credits", () => {
    const credits = {
      authors: [{ name: "John Newton", role: "words" }, { name: "Anonyme", role: "chef" }, 7],
      copyright: "Domaine public",
      ccli: 22025,
      songbook: { name: "Recueil", entry: "12" },
    };
    expect(readItem({ id: "s", kind: "song", credits })?.credits).toEqual({
      authors: [{ name: "John Newton", role: "words" }, { name: "Anonyme" }],
      copyright: "Domaine public",
      songbook: { name: "Recueil", entry: "12" },
    });
    expect(readItem({ id: "s", credits: { ccli: 5 } })).not.toHaveProperty("credits");
  });

  it("keeps a song's chords on their lines and its music, repairing what is out of place", () => {
    const item = readItem({
      id: "s",
      kind: "song",
      music: { key: " G ", transpose: 14, capo: 40, notation: "latin" },
      slides: [
        {
          id: "a",
          kind: "song",
          section: "verse",
          text: {
            lines: ["Amazing grace", "How sweet"],
            chords: [
              { line: 1, at: 4, chord: "C" },
              { line: 0, at: 0, chord: " G " },
              { line: 0, at: 40, chord: "D7", note: "past the end of an edited line" },
              { line: 2, at: 0, chord: "G", note: "no such line" },
              { line: 0, at: 1.5, chord: "A" },
              { line: 0, at: 3, chord: "" },
              "G",
            ],
          },
        },
      ],
    });
    expect(item?.music).toEqual({ key: "G", transpose: 2 });
    expect(item?.slides[0].text).toEqual({
      lines: ["Amazing grace", "How sweet"],
      chords: [
        { line: 0, at: 0, chord: "G" },
        { line: 0, at: 13, chord: "D7" },
        { line: 1, at: 4, chord: "C" },
      ],
    });
  });

  it("moves chords an older build projected as text out of a song's lines", () => {
    const slide = (lines: string[], kind = "song") => ({
      id: "a",
      kind,
      section: "verse",
      text: { lines },
    });
    const item = readItem({
      id: "s",
      kind: "song",
      slides: [
        slide(["[G]Amazing [C]grace, how [G]sweet", "[D7] [G]", "Chante [x2]"]),
        slide(["Old text without chords"]),
      ],
    });
    expect(item?.slides.map((s) => s.text)).toEqual([
      {
        lines: ["Amazing grace, how sweet", "Chante [x2]"],
        chords: [
          { line: 0, at: 0, chord: "G" },
          { line: 0, at: 8, chord: "C" },
          { line: 0, at: 19, chord: "G" },
        ],
      },
      { lines: ["Old text without chords"] },
    ]);
    // A note in brackets in an announcement is its text.
    const notice = readItem({
      id: "n",
      kind: "announcement",
      slides: [slide(["[A] salle 2"], "announcement")],
    });
    expect(notice?.slides[0].text).toEqual({ lines: ["[A] salle 2"] });
  });

  it.each([null, "x", [], { title: "sans id" }, { id: "" }])("drops %j", (stored) => {
    expect(readItem(stored)).toBeUndefined();
  });

  it("keeps a media item's pictures, repairs an unknown fit and leaves out a slide whose picture is lost", () => {
    const page = (id: string, media: unknown) => ({
      id,
      kind: "media",
      label: id,
      text: {},
      media,
    });
    const item = readItem({
      id: "d",
      kind: "media",
      slides: [
        page("p1", { type: "image", url: "/media/1.jpg", fit: "fill" }),
        page("p2", { type: "image", url: "/media/2.jpg", fit: "stretch" }),
        page("p3", { type: "image" }),
        page("p4", undefined),
        page("p5", { type: "video", url: "/media/v.mp4" }),
      ],
    });
    expect(item?.slides.map((s) => [s.id, s.section, s.media])).toEqual([
      ["p1", "blank", { type: "image", url: "/media/1.jpg", fit: "fill" }],
      ["p2", "blank", { type: "image", url: "/media/2.jpg", fit: "fit" }],
      ["p5", "blank", { type: "video", url: "/media/v.mp4", fit: "fit" }],
    ]);
  });
});

describe("other records", () => {
  it("repairs a programme, a media record and a Bible", () => {
    expect(readProgramme({ id: "main", itemIds: ["a", 3, "a"] })).toEqual({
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

describe("readBible", () => {
  const stored = (books: unknown) => readBible({ code: "X", name: "X", books })?.books;

  it.each([
    {
      note: "a sound record",
      books: { Gen: [["a", ""], ["b"]] },
      read: { Gen: [["a", ""], ["b"]] },
    },
    { note: "a book that is a number", books: { Gen: 5, John: [["c"]] }, read: { John: [["c"]] } },
    { note: "a chapter that is null", books: { Gen: [null, ["b"]] }, read: { Gen: [[], ["b"]] } },
    {
      note: "verses that are not texts",
      books: { Gen: [[{ bad: true }, 42, "c"]] },
      read: { Gen: [["", "", "c"]] },
    },
    {
      note: "a book with no text left",
      books: { Gen: [[null]], John: [["c"]] },
      read: { John: [["c"]] },
    },
    {
      note: "a key that names no book",
      books: { Tob: [["t"]], "1Sam": [["s"]] },
      read: { "1Sam": [["s"]] },
    },
    { note: "books that are a list", books: [["a"]], read: undefined },
  ])("$note", ({ books, read }) => expect(stored(books)).toEqual(read));

  it("gives the engine nothing it cannot read", () => {
    const bible = readBible({
      code: "X",
      books: { Gen: [null, [{ bad: true }, "L'Éternel"]], Exod: 5 },
    })!;
    expect(countVerses(bible)).toBe(1);
    expect(searchVerses(bible, "eternel").map((v) => `${v.chapter}:${v.verse}`)).toEqual(["2:2"]);
    const passage = extractPassage(bible, parseReference("Gn 2")!);
    expect(passage.map((v) => v.text)).toEqual(["L'Éternel"]);
  });
});

describe("readMedia", () => {
  it.each([
    { url: "/media/fond.jpg", kept: true },
    { url: "https://cdn.example.org/fond.mp4", kept: true },
    { url: "http://192.168.1.20:8080/media/a.png", kept: true },
    { url: "javascript:alert(1)", kept: false },
    { url: "JavaScript:alert(1)", kept: false },
    { url: "data:image/svg+xml,<svg onload=alert(1)>", kept: false },
    { url: "/api/clear", kept: false },
    { url: "/media/../api/clear", kept: false },
    { url: "/media/%2e%2e/api/clear", kept: false },
    { url: "//evil.example/media/a.jpg", kept: false },
    { url: "/media/", kept: false },
    { url: "media/a.jpg", kept: false },
    { url: "file:///etc/passwd", kept: false },
  ])("$url kept: $kept", ({ url, kept }) => {
    expect(readMedia({ id: "m", url })?.url).toBe(kept ? url : undefined);
  });

  it.each([undefined, null, "5", NaN])("repairs a createdAt of %j to 0", (createdAt) => {
    expect(readMedia({ id: "m", url: "/media/a.jpg", createdAt })?.createdAt).toBe(0);
  });
});
