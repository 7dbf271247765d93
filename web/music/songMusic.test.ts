import { describe, expect, it } from "vitest";
import { keyName } from "./chordName";
import { playedChords, playedKeys, songKey, type SongMusic } from "./songMusic";

const verse = [
  { line: 0, at: 0, chord: "G" },
  { line: 0, at: 8, chord: "G/B" },
  { line: 1, at: 3, chord: "Em7" },
  { line: 1, at: 9, chord: "Cadd9" },
];
const names = (music: SongMusic | undefined) =>
  playedChords(verse, music, songKey(music, verse[0].chord)).map((c) => c.chord);

describe("playedChords", () => {
  it.each([
    { music: undefined, expected: ["G", "G/B", "Em7", "Cadd9"], note: "as written" },
    { music: { key: "G", transpose: 2 }, expected: ["A", "A/C#", "F#m7", "Dadd9"] },
    { music: { key: "G", transpose: -2 }, expected: ["F", "F/A", "Dm7", "Bbadd9"] },
    {
      music: { transpose: 3 },
      expected: ["Bb", "Bb/D", "Gm7", "Ebadd9"],
      note: "key of the first chord",
    },
    {
      music: { key: "G", capo: 2 },
      expected: ["F", "F/A", "Dm7", "Bbadd9"],
      note: "shapes under a capo",
    },
    { music: { key: "G", transpose: 2, capo: 2 }, expected: ["G", "G/B", "Em7", "Cadd9"] },
    { music: { key: "G", transpose: 5, capo: 3 }, expected: ["A", "A/C#", "F#m7", "Dadd9"] },
  ])("$music: $expected", ({ music, expected }) => {
    expect(names(music)).toEqual(expected);
  });

  it("keeps each chord where it sits", () => {
    const moved = playedChords(verse, { key: "G", transpose: 1 }, undefined);
    expect(moved.map(({ line, at }) => [line, at])).toEqual(
      verse.map(({ line, at }) => [line, at]),
    );
  });

  it("names the key heard and the key of the shapes", () => {
    const key = songKey({ key: "Hm", notation: "german" });
    expect(key).toEqual({ pitch: 11, minor: true });
    const { sounding, shapes } = playedKeys(songKey({ key: "E" })!, { transpose: 1, capo: 3 });
    expect([keyName(sounding), keyName(shapes)]).toEqual(["F", "D"]);
  });
});
