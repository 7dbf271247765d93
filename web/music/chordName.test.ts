import { describe, expect, it } from "vitest";
import {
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

  it("spells every key's chords by the target key, up and down, and comes back", () => {
    for (const keys of [MAJOR_KEYS, MINOR_KEYS]) {
      for (const start of keys) {
        const from = key(start);
        for (let by = -11; by <= 11; by++) {
          const to = shiftKey(from, by);
          const name = keyName(to);
          for (let pitch = 0; pitch < 12; pitch++) {
            const chord = `${spelled(from, pitch)}m7/${spelled(from, pitch + 4)}`;
            const moved = transposeChord(chord, by, to);
            expect(parseChord(moved)).toEqual({
              root: (pitch + by + 24) % 12,
              quality: "m7",
              bass: (pitch + 4 + by + 24) % 12,
            });
            // A flat key never shows a sharp, a sharp key never a flat.
            if (FLAT_KEYS.includes(name)) expect(moved).not.toContain("#");
            if (SHARP_KEYS.includes(name)) expect(moved).not.toMatch(/[A-G]b/);
            expect(transposeChord(moved, -by, from)).toBe(chord);
          }
        }
      }
    }
  });

  it("keeps the chords of C and A minor readable", () => {
    const c = key("C");
    expect([1, 3, 6, 8, 10].map((p) => transposeChord("C", p, c))).toEqual([
      "C#",
      "Eb",
      "F#",
      "Ab",
      "Bb",
    ]);
  });
});

// A pitch named as `k` names it, through the transposer itself from C.
function spelled(k: MusicalKey, pitch: number): string {
  return transposeChord("C", ((pitch % 12) + 12) % 12 || 12, k);
}
