// Chords from real files, through each reader and into the library item's slides: each chord sits
// over the syllable the file puts it on, and every one is a chord the transposer reads.

import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { parseChord } from "../../../music/chordName";
import type { Slide } from "../../../sync/liveState";
import { readSongFile } from "./readSongFile";
import { placeOnCleanLines } from "./sectionChords";
import type { ImportedSong } from "./songRecord";
import { songToItem } from "./songToItem";

const FIXTURES = fileURLToPath(new URL("./fixtures/", import.meta.url));

function song(path: string): ImportedSong {
  const result = readSongFile(
    path.split("/").pop()!,
    new Uint8Array(readFileSync(FIXTURES + path)),
  );
  if ("error" in result) throw new Error(`${path}: ${result.error}`);
  return result.songs[0];
}

/** "chord@line:text from the chord to the next space" for the slide's first two lines. */
const placed = (slide: Slide) =>
  (slide.text.chords ?? [])
    .filter((c) => c.line < 2)
    .map((c) => `${c.chord}@${c.line}:${slide.text.lines[c.line].slice(c.at).split(" ")[0]}`);

describe("chords from real files into slides", () => {
  it.each([
    {
      file: "chordpro/swinglow.cho",
      slide: 0,
      expected: ["D@0:low,", "G@0:chariot,", "D@0:ot,", "A7@1:home."],
    },
    {
      file: "francais/ton-amour.chopro",
      slide: 0,
      expected: [
        "D@0:mour,",
        "G@0:Dieu,",
        "A@0:plit",
        "D@1:chasse",
        "G@1:peur,",
        "A@1:toujours",
        "D@1:dèle.",
      ],
    },
    {
      file: "opensong/opensong.js-demo/Amazing Grace",
      slide: 0,
      expected: [
        ...["D@0:mazing", "D7@0:grace", "G@0:sweet", "D@0:sound", "Bm@0:saved", "E@0:wretch"],
        ...["A@0:me;", "A7@0:", "D@1:once", "D7@1:lost,", "G@1:now", "D@1:found,", "Bm@1:blind,"],
        ...["A@1:now", "G@1:see.", "D@1:"],
      ],
    },
    {
      file: "openlyrics/complex.xml",
      slide: 2,
      expected: ["D@1:Amazing", "D@1:the", "B7@1:"],
      note: "0.8's empty <chord name>, one at a line's end",
    },
    {
      file: "openlyrics/laboratory.xml",
      slide: 0,
      expected: [
        ...["D@0:Lorem", "Em3-5-7-9-a11-13/C#@0:ipsum", "Dsus2/C#@0:dolor", "Bm7@1:adipiscing"],
        ...["G@1:Maecenas", "D/F#@1:tortor,", "F/B@1:tor,"],
      ],
      note: "0.9's wrapping chords, structures by their usual names, pretty-printed spaces",
    },
    {
      file: "songbeamer/Amazing Grace.sng",
      slide: 0,
      expected: ["D@0:Amazing", "D7@0:ace", "G@0:sweet", "D@0:sound", "E7@1:wretch", "A7@1:me"],
    },
    {
      file: "worshipassistant/would_you_be_free.csv",
      slide: 0,
      expected: ["G@0:Would", "C@0:burden", "G@0:sin?", "D@1:power", "D7@1:blood,", "G@1:power"],
    },
  ])("$file", ({ file, slide, expected }) => {
    const item = songToItem(song(file), 0);
    expect(placed(item.slides[slide])).toEqual(expected);
    for (const s of item.slides)
      for (const c of s.text.chords ?? [])
        expect(c.at).toBeLessThanOrEqual(s.text.lines[c.line].length);
  });

  it("keeps a chord sheet's key, capo and transposition on the item", () => {
    expect(songToItem(song("openlyrics/complex.xml"), 0).music).toEqual({
      key: "C#",
      transpose: 2,
    });
    const cho = new TextEncoder().encode(
      "{title: T}\n{key: Bb}\n{capo: 3}\n[Bb]Gloire à [F]Dieu\n",
    );
    const read = readSongFile("t.cho", cho);
    if ("error" in read) throw new Error(read.error);
    const item = songToItem(read.songs[0], 0);
    expect(item.music).toEqual({ key: "Bb", capo: 3 });
    expect(item.slides[0].text).toEqual({
      lines: ["Gloire à Dieu"],
      chords: [
        { line: 0, at: 0, chord: "Bb" },
        { line: 0, at: 9, chord: "F" },
      ],
    });
  });

  it("reads every chord the sample files write", () => {
    const files = [
      ...["chordpro/030_cho.cho", "chordpro/mollymalone.cho", "chordpro/swinglow.cho"],
      ...["chordpro/t004.cho", "francais/ton-amour.chopro", "openlyrics/complex.xml"],
      ...["openlyrics/laboratory.xml", "opensong/opensong.js-demo/Amazing Grace"],
      ...["songbeamer/Amazing Grace.sng", "worshipassistant/would_you_be_free.csv"],
    ];
    const names = new Set(
      files.flatMap((f) => song(f).sections.flatMap((s) => (s.chords ?? []).map((c) => c.chord))),
    );
    expect(names.size).toBeGreaterThan(30);
    // t004.cho writes "[unknown]" to test exactly this: text in brackets that is no chord.
    expect([...names].filter((n) => !parseChord(n))).toEqual(["unknown"]);
  });

  it("renumbers chords when a long section is cut into slides", () => {
    const lines = ["un", "deux", "trois", "quatre", "cinq", "six"];
    const item = songToItem(
      {
        format: "chordpro",
        titles: ["T"],
        authors: [],
        songbooks: [],
        sections: [
          {
            section: "verse",
            label: "Couplet 1",
            lines,
            chords: lines.map((_, line) => ({ line, at: 1, chord: `C${line}` })),
          },
        ],
        order: [0],
      },
      0,
      4,
    );
    expect(item.slides.map((s) => s.text.chords?.map((c) => `${c.line}:${c.chord}`))).toEqual([
      ["0:C0", "1:C1", "2:C2"],
      ["0:C3", "1:C4", "2:C5"],
    ]);
  });
});

describe("placeOnCleanLines", () => {
  it.each([
    { raw: ["  Amazing   grace"], at: [2, 12], expected: ["Amazing", "grace"] },
    { raw: ["", "\tSo  sweet "], line: 1, at: [1, 5, 20], expected: ["So", "sweet", ""] },
    { raw: ["la la"], at: [3], expected: ["la"] },
  ])("$raw", ({ raw, line = 0, at, expected }) => {
    const out = placeOnCleanLines(
      raw,
      at.map((a) => ({ line, at: a, chord: "C" })),
    );
    expect(out.chords.map((c) => out.lines[c.line].slice(c.at).split(" ")[0])).toEqual(expected);
    expect(out.chords.every((c) => c.line === 0)).toBe(true);
  });
});
