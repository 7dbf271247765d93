import { describe, expect, it } from "vitest";
import type { Slide } from "../../sync/liveState";
import { withItemBackground, itemBackgroundValue } from "./itemBackground";
import { item, slide } from "../room/testing/sampleItems";
import {
  countdownMinutes,
  linesText,
  slidesForSave,
  secondText,
  withCountdownMinutes,
  withLinesText,
  withSecondText,
  withSecondTextAt,
} from "./slideEditorRules";

const countdown: Slide = {
  id: "c",
  kind: "countdown",
  section: "countdown",
  label: "5:00",
  title: "Le culte commence dans",
  countdownSec: 300,
  text: { lines: [] },
};

describe("countdown minutes", () => {
  it.each([
    { typed: "0", minutes: 1, label: "1:00" },
    { typed: "500", minutes: 180, label: "180:00" },
    { typed: "180", minutes: 180, label: "180:00" },
    { typed: "12", minutes: 12, label: "12:00" },
    { typed: "", minutes: 1, label: "1:00" },
    { typed: "abc", minutes: 1, label: "1:00" },
    { typed: "-4", minutes: 1, label: "1:00" },
    { typed: "2.6", minutes: 3, label: "3:00" },
  ])("typed $typed saves $label", ({ typed, minutes, label }) => {
    const saved = withCountdownMinutes(countdown, typed);
    expect(saved.countdownSec).toBe(minutes * 60);
    expect(saved.label).toBe(label);
    expect(saved.title).toBe(countdown.title);
  });

  it.each([
    { sec: 300, shown: 5 },
    { sec: undefined, shown: 5 },
    { sec: 90, shown: 2 },
    { sec: 10_800, shown: 180 },
  ])("a slide of $sec s shows $shown minutes", ({ sec, shown }) => {
    expect(countdownMinutes({ countdownSec: sec })).toBe(shown);
  });
});

describe("saved slides", () => {
  it.each([
    { title: "", label: "Annonce" },
    { title: "   ", label: "Annonce" },
    { title: "Repas", label: "Repas" },
    { title: "Repas communautaire du mois", label: "Repas communautaire du m" },
    { title: "  Baptêmes ", label: "Baptêmes" },
  ])("announcement titled '$title' is labelled '$label'", ({ title, label }) => {
    const [saved] = slidesForSave([
      slide(["x"], { kind: "announcement", section: "announcement", title, label: "old" }),
    ]);
    expect(saved.label).toBe(label);
  });

  it("drops blank lines, keeps the others as typed, and leaves other labels alone", () => {
    const typed = withLinesText(
      slide([], { kind: "announcement", section: "announcement", title: "Agenda" }),
      "  Mercredi 19 h\n\n   \r\nSamedi ",
    );
    const [ann, cd] = slidesForSave([typed, countdown]);
    expect(ann.text.lines).toEqual(["  Mercredi 19 h", "Samedi "]);
    expect(cd.label).toBe("5:00");
  });
});

describe("a song slide's chords in the editor", () => {
  const song: Slide = {
    id: "s",
    kind: "song",
    section: "verse",
    label: "Couplet 1",
    text: {
      lines: ["Amazing grace", "How sweet"],
      chords: [
        { line: 0, at: 8, chord: "C" },
        { line: 1, at: 0, chord: "G" },
      ],
    },
  };

  it("shows them in brackets and reads them back as typed, a moved or new one included", () => {
    expect(linesText(song)).toBe("Amazing [C]grace\n[G]How sweet");
    const typed = withLinesText(song, "[D]Amazing [C]grace \n\n[G]How [Em]sweet");
    // A trailing space stays while typing; the blank line drops at save, its neighbour's chords move up.
    expect(typed.text.lines).toEqual(["Amazing grace ", "", "How sweet"]);
    const [saved] = slidesForSave([typed]);
    expect(saved.text).toEqual({
      lines: ["Amazing grace ", "How sweet"],
      chords: [
        { line: 0, at: 0, chord: "D" },
        { line: 0, at: 8, chord: "C" },
        { line: 1, at: 0, chord: "G" },
        { line: 1, at: 4, chord: "Em" },
      ],
    });
    expect(withLinesText(song, "Amazing grace").text).toEqual({ lines: ["Amazing grace"] });
  });

  it("leaves brackets in an announcement as its text", () => {
    const notice: Slide = { ...song, kind: "announcement", text: { lines: [] } };
    expect(withLinesText(notice, "Salle [A]").text).toEqual({ lines: ["Salle [A]"] });
  });
});

describe("a song slide's second language in the editor", () => {
  const verse = slide(["Ton amour", "Ta grâce"], { id: "v", label: "Couplet 1" });
  const refrain = (id: string, second?: string[]) =>
    slide(["Gloire à toi"], {
      id,
      label: "Refrain",
      ...(second ? { secondary: { lines: second } } : {}),
    });

  it.each([
    { typed: "Your love\n\nYour grace ", saved: ["Your love", "Your grace "] },
    { typed: "One line\r\nand three\nmore", saved: ["One line", "and three", "more"] },
    { typed: " \n\n", saved: undefined, note: "left empty: no second language at all" },
  ])("typed $typed is saved as $saved", ({ typed, saved }) => {
    const [out] = slidesForSave([withSecondText(verse, typed)]);
    expect(out.secondary?.lines).toEqual(saved);
    expect(out.text.lines).toEqual(verse.text.lines);
  });

  it("shows a slide's second language one line per line, empty when it has none", () => {
    expect(secondText(refrain("r", ["Glory", "to you"]))).toBe("Glory\nto you");
    expect(secondText(verse)).toBe("");
  });

  it("types a repeated refrain's translation once for every time it is sung", () => {
    const variant = slide(["Gloire à Dieu"], { id: "r3", label: "Refrain" });
    const slides = [verse, refrain("r1"), verse, refrain("r2"), variant];
    const typed = withSecondTextAt(slides, 3, "Glory to you");
    expect(typed.map((s) => s.secondary?.lines)).toEqual([
      undefined,
      ["Glory to you"],
      undefined,
      ["Glory to you"],
      undefined,
    ]);
    // Once they differ, each keeps its own.
    const apart = withSecondTextAt(
      [refrain("r1", ["Glory"]), refrain("r2", ["Praise"])],
      0,
      "Glory to you",
    );
    expect(apart.map((s) => s.secondary?.lines)).toEqual([["Glory to you"], ["Praise"]]);
  });
});

describe("item background", () => {
  const withOwn = item("i", "Annonces", [
    slide(["a"], { background: { type: "preset", id: "dawn" } }),
    slide(["b"]),
  ]);

  it("a theme becomes the item's background and removes every slide's own", () => {
    const next = withItemBackground(withOwn, "ocean");
    expect(next.background).toEqual({ type: "preset", id: "ocean" });
    expect(next.slides.every((s) => !("background" in s))).toBe(true);
    expect(itemBackgroundValue(next)).toBe("ocean");
  });

  it("'Fond global' removes the item's and the slides' backgrounds", () => {
    const next = withItemBackground(
      { ...withOwn, background: { type: "preset", id: "ember" } },
      "",
    );
    expect("background" in next).toBe(false);
    expect(next.slides.every((s) => !("background" in s))).toBe(true);
    expect(itemBackgroundValue(next)).toBe("");
  });

  it("an image background shows as 'Fond global' in the picker", () => {
    expect(itemBackgroundValue({ background: { type: "image", url: "/media/a.jpg" } })).toBe("");
  });
});
