import { describe, expect, it } from "vitest";
import { detectSectionHeading, type SectionHeading } from "./sectionHeading";

type Row = { input: string; expected: SectionHeading | undefined; note: string };

const rows: Row[] = [
  { input: "Couplet 1", expected: { section: "verse", number: 1 }, note: "French verse, number" },
  { input: "Verse 2", expected: { section: "verse", number: 2 }, note: "English verse" },
  { input: "Strophe", expected: { section: "verse" }, note: "no number" },
  { input: "Verset 12", expected: { section: "verse", number: 12 }, note: "two digits" },
  { input: "Couplet 123", expected: undefined, note: "three digits do not fit the form" },
  { input: "V1", expected: { section: "verse", number: 1 }, note: "one letter with a number" },
  { input: "[Refrain]", expected: { section: "chorus" }, note: "square brackets" },
  { input: "(Chorus 2)", expected: { section: "chorus", number: 2 }, note: "parentheses" },
  { input: "  [ Pont ]  ", expected: { section: "bridge" }, note: "spaces around and inside" },
  { input: "REFRAIN", expected: { section: "chorus" }, note: "any case" },
  { input: "Réf.", expected: { section: "chorus" }, note: "accent, abbreviation and dot" },
  {
    input: "Couplet 1: Dans la nuit",
    expected: { section: "verse", number: 1, rest: "Dans la nuit" },
    note: "rest after a colon",
  },
  {
    input: "Refrain - Amen",
    expected: { section: "chorus", rest: "Amen" },
    note: "shortest name: the hyphen is the separator",
  },
  {
    input: "Refrain – Amen",
    expected: { section: "chorus", rest: "Amen" },
    note: "en dash separator",
  },
  { input: "Refrain:", expected: { section: "chorus" }, note: "empty rest is no rest" },
  { input: "Refrain (x2)", expected: undefined, note: "repeat marks make it lyrics" },
  { input: "Chorus x2", expected: undefined, note: "name 'chorus x' is not a section" },
  { input: "Pré-refrain", expected: { section: "prechorus" }, note: "hyphenated name read whole" },
  { input: "PRÉ-REFRAIN", expected: { section: "prechorus" }, note: "upper case with accent" },
  { input: "Pre-Chorus", expected: { section: "prechorus" }, note: "English, hyphen" },
  { input: "Prè-refrain", expected: { section: "prechorus" }, note: "another accent, read whole" },
  {
    input: "PRÊ-CHORUS",
    expected: { section: "prechorus" },
    note: "upper-case accent, read whole",
  },
  { input: "Pre chorus", expected: { section: "prechorus" }, note: "one space" },
  { input: "Prerefrain", expected: { section: "prechorus" }, note: "written together" },
  { input: "Pre", expected: { section: "prechorus" }, note: "'pre' alone" },
  {
    input: "Pre-chorus: Et mon cœur",
    expected: { section: "prechorus", rest: "Et mon cœur" },
    note: "hyphenated name, then a rest",
  },
  {
    input: "Pré-refrain 2 - Et encore",
    expected: { section: "prechorus", number: 2, rest: "Et encore" },
    note: "hyphenated name, number, hyphen separator",
  },
  { input: "Pré-refrain x2", expected: undefined, note: "the hyphen is not a separator here" },
  { input: "R", expected: undefined, note: "one bare letter is lyrics" },
  { input: "R.", expected: undefined, note: "a dot does not mark one letter" },
  { input: "R:", expected: { section: "chorus" }, note: "a colon does" },
  { input: "(R)", expected: { section: "chorus" }, note: "so do brackets" },
  { input: "[R]", expected: { section: "chorus" }, note: "square brackets" },
  { input: "R: Amen", expected: { section: "chorus", rest: "Amen" }, note: "one letter, rest" },
  { input: "C1", expected: { section: "verse", number: 1 }, note: "'c' with a number is a verse" },
  { input: "[C]", expected: { section: "chorus" }, note: "'c' alone is the chorus" },
  { input: "C", expected: undefined, note: "unmarked one letter" },
  { input: "B:", expected: { section: "bridge" }, note: "bridge letter" },
  { input: "Bridge", expected: { section: "bridge" }, note: "English bridge" },
  { input: "Tag", expected: { section: "tag" }, note: "tag" },
  { input: "Interlude", expected: { section: "tag" }, note: "interlude is a tag" },
  { input: "Intro", expected: { section: "intro" }, note: "intro" },
  { input: "Final", expected: { section: "outro" }, note: "French outro" },
  { input: "Coda", expected: { section: "outro" }, note: "coda" },
  { input: "Ending:", expected: { section: "outro" }, note: "English outro" },
  { input: "Texte 1", expected: undefined, note: "prose labels are not headings" },
  { input: "Amazing grace! How sweet the sound", expected: undefined, note: "a lyric line" },
  { input: "1. Couplet", expected: undefined, note: "must start with a letter" },
  {
    input: `Refrain: ${"la ".repeat(20)}`,
    expected: undefined,
    note: "over 60 characters is never a heading",
  },
];

describe("detectSectionHeading", () => {
  it.each(rows)("$input → $note", ({ input, expected }) => {
    expect(detectSectionHeading(input)).toEqual(expected);
  });
});
