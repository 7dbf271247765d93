import { describe, expect, it } from "vitest";
import {
  formatChord,
  keyName,
  parseChord,
  parseKey,
  shiftKey,
  transposeChord,
  type MusicalKey,
  type Notation,
} from "./chordName";

const key = (name: string, notation: Notation = "standard"): MusicalKey => {
  const k = parseKey(name, notation);
  if (!k) throw new Error(`no key ${name}`);
  return k;
};

describe("parseChord", () => {
  it.each([
    { input: "G", expected: { root: 7, quality: "" } },
    { input: "F#m7", expected: { root: 6, quality: "m7" } },
    { input: "Bbsus4", expected: { root: 10, quality: "sus4" } },
    { input: "G/B", expected: { root: 7, quality: "", bass: 11 } },
    { input: "D/F#", expected: { root: 2, quality: "", bass: 6 } },
    { input: "Ebmaj7/G", expected: { root: 3, quality: "maj7", bass: 7 } },
    { input: "C♯m", expected: { root: 1, quality: "m" } },
    { input: "Bm7sus2", expected: { root: 11, quality: "m7sus2" } },
    { input: "A7-9/unk", expected: { root: 9, quality: "7-9/unk" }, note: "no note after /" },
    { input: "Gxxxxxxxx", expected: { root: 7, quality: "xxxxxxxx" }, note: "a fret shape" },
    { input: "unknown", expected: undefined },
    { input: "N.C.", expected: undefined },
    { input: "x2", expected: undefined },
    { input: "H7", expected: undefined, note: "H is a chord only in German notation" },
    { input: "Refrain 2", expected: undefined },
  ])("$input", ({ input, expected }) => {
    expect(parseChord(input)).toEqual(expected);
  });

  it("reads German names where the file says so", () => {
    expect(parseChord("H7", "german")).toEqual({ root: 11, quality: "7" });
    expect(parseChord("B", "german")).toEqual({ root: 10, quality: "" });
    expect(parseChord("Hm/Fis", "german")).toEqual({ root: 11, quality: "m/Fis" });
  });

  // Every distinct chord the sample ChordPro, OpenSong, OpenLyrics and Worship Assistant files
  // write; the bracketed texts that are no chord stay as written.
  it("reads every chord of the sample files", () => {
    const written = [
      ...["D", "G", "A7", "D7", "Em", "Esus4", "Am", "A13/unk", "Bm7sus2", "Bm7", "Gxxxxxxxx"],
      ...["A", "Bm", "C", "E", "B", "B7", "G7", "F", "G#", "F/B", "D/F#", "A/C#", "Dsus2/C#"],
    ];
    expect(written.filter((c) => !parseChord(c))).toEqual([]);
    expect(parseChord("unknown")).toBeUndefined();
  });
});

describe("parseKey and keyName", () => {
  it.each([
    ["G", "G"],
    ["Em", "Em"],
    ["F#m", "F#m"],
    ["Bb", "Bb"],
    ["D minor", "Dm"],
    ["Gb", "F#"],
    ["A#", "Bb"],
  ])("%s reads as %s", (input, name) => {
    expect(keyName(key(input))).toBe(name);
  });

  it("refuses what is no key", () => {
    expect(parseKey("G7")).toBeUndefined();
    expect(parseKey("")).toBeUndefined();
  });
});

// For each key, its twelve chords spelled as that key spells them, with qualities and a bass.
const MAJOR_KEYS = ["C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"];
const MINOR_KEYS = ["Am", "Bbm", "Bm", "Cm", "C#m", "Dm", "D#m", "Em", "Fm", "F#m", "Gm", "G#m"];
const FLAT_KEYS = ["F", "Bb", "Eb", "Ab", "Db", "Dm", "Gm", "Cm", "Fm", "Bbm"];
const SHARP_KEYS = ["G", "D", "A", "E", "B", "F#", "Em", "Bm", "F#m", "C#m", "G#m", "D#m"];

describe("transposeChord", () => {
  it.each([
    { chord: "G/B", by: 2, to: "A", expected: "A/C#" },
    { chord: "F#m7", by: 1, to: "Eb", expected: "Gm7" },
    { chord: "F#m7", by: -1, to: "C#", expected: "Fm7" },
    { chord: "Bbsus4", by: -2, to: "Eb", expected: "Absus4" },
    { chord: "Bbsus4", by: 2, to: "G", expected: "Csus4" },
    { chord: "C", by: 1, to: "Db", expected: "Db" },
    { chord: "C", by: 1, to: "C#m", expected: "C#" },
    { chord: "D7", by: 3, to: "F", expected: "F7" },
    { chord: "E7", by: 1, to: "F", expected: "F7" },
    { chord: "A7", by: -2, to: "F", expected: "G7" },
    { chord: "Am", by: 1, to: "Bb", expected: "Bbm" },
    { chord: "G", by: 13, to: "Ab", expected: "Ab", note: "a move past an octave" },
    { chord: "D/F#", by: -12, to: "D", expected: "D/F#", note: "an octave keeps it as written" },
    { chord: "A13/unk", by: 2, to: "B", expected: "B13/unk" },
    { chord: "unknown", by: 2, to: "B", expected: "unknown" },
    { chord: "N.C.", by: 5, to: "C", expected: "N.C." },
  ])("$chord by $by in $to: $expected", ({ chord, by, to, expected }) => {
    expect(transposeChord(chord, by, key(to))).toBe(expected);
  });

  it("writes H and B in German notation", () => {
    const german = (name: string) => key(name, "german");
    expect(transposeChord("H7", 1, german("C"), "german")).toBe("C7");
    expect(transposeChord("A", 1, german("F"), "german")).toBe("B");
    expect(transposeChord("A", 2, german("E"), "german")).toBe("H");
    expect(transposeChord("G/H", 3, german("B"), "german")).toBe("B/D");
  });

  it("moves every key's chords up and down to the right notes, and comes back as written", () => {
    for (const keys of [MAJOR_KEYS, MINOR_KEYS]) {
      for (const start of keys) {
        const from = key(start);
        for (let by = -11; by <= 11; by++) {
          const to = shiftKey(from, by);
          for (let pitch = 0; pitch < 12; pitch++) {
            const chord = formatChord({ root: pitch, quality: "m7", bass: (pitch + 4) % 12 }, from);
            const moved = transposeChord(chord, by, to);
            expect(parseChord(moved)).toEqual({
              root: (pitch + by + 24) % 12,
              quality: "m7",
              bass: (pitch + 4 + by + 24) % 12,
            });
            expect(transposeChord(moved, -by, from)).toBe(chord);
          }
        }
      }
    }
  });

  it("spells a key's own chords with its own accidentals: a flat key no sharp, a sharp key no flat", () => {
    const steps = { major: [0, 2, 4, 5, 7, 9, 11], minor: [0, 2, 3, 5, 7, 8, 10] };
    for (const name of [...FLAT_KEYS, ...SHARP_KEYS]) {
      const k = key(name);
      const names = steps[k.minor ? "minor" : "major"].map((step) =>
        formatChord({ root: (k.pitch + step) % 12, quality: "" }, k),
      );
      if (FLAT_KEYS.includes(name)) expect(names.join(" "), name).not.toContain("#");
      else expect(names.join(" "), name).not.toMatch(/[A-G]b/);
    }
  });

  // The chords from outside the key, by the step they alter: in major the raised 1st and 4th,
  // the borrowed bIII, bVI and bVII; in minor the bII and the raised 3rd, 4th, 6th and 7th.
  it.each([
    { key: "C", chords: ["C#", "Eb", "F#", "Ab", "Bb"] },
    { key: "G", chords: ["G#", "Bb", "C#", "Eb", "F"], note: "Bb, not A#" },
    { key: "D", chords: ["D#", "F", "G#", "Bb", "C"] },
    { key: "A", chords: ["A#", "C", "D#", "F", "G"] },
    { key: "E", chords: ["F", "G", "A#", "C", "D"], note: "E# written F" },
    { key: "F", chords: ["F#", "Ab", "B", "Db", "Eb"] },
    { key: "Bb", chords: ["B", "Db", "E", "Gb", "Ab"] },
    { key: "Eb", chords: ["E", "Gb", "A", "B", "Db"], note: "Cb written B" },
    { key: "Am", chords: ["Bb", "C#", "D#", "F#", "G#"] },
    { key: "Em", chords: ["F", "G#", "A#", "C#", "D#"] },
    { key: "Dm", chords: ["Eb", "F#", "G#", "B", "C#"], note: "the leading note C# in a flat key" },
  ])("borrowed chords in $key: $chords", ({ key: name, chords }) => {
    const k = key(name);
    const offsets = k.minor ? [1, 4, 6, 9, 11] : [1, 3, 6, 8, 10];
    expect(offsets.map((o) => formatChord({ root: (k.pitch + o) % 12, quality: "" }, k))).toEqual(
      chords,
    );
  });

  it.each([
    { chord: "D/F#", by: -2, to: "F", expected: "C/E" },
    { chord: "A/C#", by: 1, to: "F", expected: "Bb/D" },
    { chord: "D/F#", by: 3, to: "Bb", expected: "F/A" },
    { chord: "E/G#", by: 1, to: "Db", expected: "F/A" },
    { chord: "E/G#", by: -2, to: "Bb", expected: "D/F#", note: "a major third stays a sharp" },
    { chord: "B7/D#", by: 3, to: "Gm", expected: "D7/F#", note: "the dominant's third" },
    { chord: "Fm/Ab", by: 2, to: "D", expected: "Gm/Bb", note: "a minor third stays a flat" },
    { chord: "C/Bb", by: 7, to: "G", expected: "G/F" },
    { chord: "Bb", by: 7, to: "G", expected: "F", note: "the bVII of C becomes G's" },
    { chord: "Eb", by: 7, to: "G", expected: "Bb", note: "the bIII of C becomes G's" },
  ])("slash and borrowed: $chord by $by in $to: $expected", ({ chord, by, to, expected }) => {
    expect(transposeChord(chord, by, key(to))).toBe(expected);
  });
});
