import { describe, expect, it } from "vitest";
import { splitLongSentence, splitProse, wrapWords } from "./splitProse";

describe("splitLongSentence", () => {
  it.each([
    {
      note: "200 letters without space: a hard cut gives most + 1, then the remainder",
      sentence: "a".repeat(200),
      most: 180,
      lengths: [181, 19],
    },
    {
      note: "short enough: unchanged",
      sentence: "Une phrase courte.",
      most: 180,
      lengths: [18],
    },
  ])("$note", ({ sentence, most, lengths }) => {
    expect(splitLongSentence(sentence, most).map((p) => p.length)).toEqual(lengths);
  });

  it.each([
    {
      note: "cut after the last comma at or before the limit, keeping the comma",
      sentence: "aaaaaa, bbbb, cc dd ee",
      most: 12,
      pieces: ["aaaaaa, bbbb,", "cc dd ee"],
    },
    {
      note: "a comma at position most still counts (the piece holds most + 1)",
      sentence: "aaaaaaaaaa, bb",
      most: 10,
      pieces: ["aaaaaaaaaa,", "bb"],
    },
    {
      note: "a comma before half the limit is ignored for the last space",
      sentence: "aa, bbbbbbb cccc dddd",
      most: 16,
      pieces: ["aa, bbbbbbb cccc", "dddd"],
    },
    {
      note: "no comma: last space at or before the limit",
      sentence: "un deux trois quatre cinq",
      most: 10,
      pieces: ["un deux", "trois", "quatre", "cinq"],
    },
    {
      note: "a space only at position 0 of the remainder does not count",
      sentence: "abcdefghijkl mn",
      most: 5,
      pieces: ["abcdef", "ghijkl", "mn"],
    },
  ])("$note", ({ sentence, most, pieces }) => {
    expect(splitLongSentence(sentence, most)).toEqual(pieces);
  });
});

describe("wrapWords", () => {
  it.each([
    { text: "", width: 10, lines: [] },
    { text: "  un   deux\ttrois  ", width: 20, lines: ["un deux trois"] },
    { text: "un deux trois", width: 7, lines: ["un deux", "trois"] },
    { text: "un deux trois", width: 6, lines: ["un", "deux", "trois"] },
    { text: "a interminablement b", width: 5, lines: ["a", "interminablement", "b"] },
  ])("'$text' at $width", ({ text, width, lines }) => {
    expect(wrapWords(text, width)).toEqual(lines);
  });
});

describe("splitProse", () => {
  const texts = (blocks: string[][], most = 180) =>
    splitProse(blocks, most).map((s) => `${s.label}: ${s.lines.join(" / ")}`);

  it.each([
    {
      note: "closing marks stay with their sentence",
      blocks: [["Il dit : «Venez.» Puis il partit !) Fin"]],
      most: 20,
      slides: ["Texte 1: Il dit : «Venez.»", "Texte 2: Puis il partit !)", "Texte 3: Fin"],
    },
    {
      note: "known limitation: a closing mark after a space (French « … ») starts the next piece",
      blocks: [["Il dit : « Venez. » Puis il partit."]],
      most: 20,
      slides: ["Texte 1: Il dit : « Venez.", "Texte 2: » Puis il partit."],
    },
    {
      note: "leading terminators are dropped, runs of terminators and ellipses kept",
      blocks: [["... Alors ?! Oui… vraiment."]],
      most: 10,
      slides: ["Texte 1: Alors ?!", "Texte 2: Oui…", "Texte 3: vraiment."],
    },
    {
      note: "lines of a block are joined, whitespace collapsed",
      blocks: [["Une  phrase", "sur deux   lignes."]],
      most: 180,
      slides: ["Texte 1: Une phrase sur deux lignes."],
    },
    {
      note: "no terminator: the whole text is one sentence",
      blocks: [["sans point final"]],
      most: 180,
      slides: ["Texte 1: sans point final"],
    },
    {
      note: "a long sentence is cut, then pieces pack with the next ones",
      blocks: [["aaaa bbbb cccc dddd. E."]],
      most: 10,
      slides: ["Texte 1: aaaa bbbb", "Texte 2: cccc dddd.", "Texte 3: E."],
    },
    {
      note: "numbering runs across blocks and a block never shares a slide",
      blocks: [["Un."], ["Deux."], ["Trois."]],
      most: 180,
      slides: ["Texte 1: Un.", "Texte 2: Deux.", "Texte 3: Trois."],
    },
  ])("$note", ({ blocks, most, slides }) => {
    expect(texts(blocks, most)).toEqual(slides);
  });

  it("gives every slide the announcement section", () => {
    expect(splitProse([["Un."]], 180)[0].section).toBe("announcement");
  });
});
