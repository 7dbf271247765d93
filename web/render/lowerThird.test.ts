import { describe, expect, it } from "vitest";
import type { Slide } from "../sync/liveState";
import { lowerThirdContent, lowerThirdSize } from "./lowerThird";

const song = (lines: string[]): Slide => ({
  id: "s",
  kind: "song",
  section: "chorus",
  label: "Refrain 1",
  text: { lines },
});

describe("lowerThirdSize", () => {
  it.each([
    { body: ["Une ligne", "Deux lignes"], secondary: "", expected: 50, note: "short, two lines" },
    { body: ["a", "b", "c"], secondary: "", expected: 42, note: "three short lines" },
    { body: ["x".repeat(120)], secondary: "y".repeat(80), expected: 40, note: "200 in total" },
    { body: ["x".repeat(160)], secondary: "", expected: 50, note: "160 is not over 160" },
    { body: ["x".repeat(261)], secondary: "", expected: 34, note: "over 260" },
    { body: ["x".repeat(100), "y".repeat(100)], secondary: "", expected: 40, note: "joined: 201" },
  ])("$note → $expected", ({ body, secondary, expected }) => {
    expect(lowerThirdSize(body, secondary)).toBe(expected);
  });
});

describe("lowerThirdContent", () => {
  it("has no banner for a countdown", () => {
    expect(
      lowerThirdContent({ ...song([]), kind: "countdown", section: "countdown", countdownSec: 60 }),
    ).toBeNull();
  });

  it("heads a song with its label and keeps its lines", () => {
    expect(lowerThirdContent(song(["a", "b", "c"]))).toEqual({
      heading: "Refrain 1",
      body: ["a", "b", "c"],
      secondary: "",
      versionNote: "",
      size: 42,
    });
  });

  it("heads an announcement with its title", () => {
    const c = lowerThirdContent({
      ...song(["Salle B"]),
      kind: "announcement",
      section: "announcement",
      title: "Repas",
    });
    expect(c?.heading).toBe("Repas");
    expect(c?.body).toEqual(["Salle B"]);
  });

  it("puts a scripture passage on one line with its translation and versions", () => {
    const c = lowerThirdContent({
      id: "j",
      kind: "scripture",
      section: "scripture",
      label: "Jean 3:16",
      text: { lines: ["Car Dieu a tant aimé", "le monde"], reference: "Jean 3:16", version: "LSG" },
      secondary: { lines: ["For God so loved", "the world"], version: "KJV" },
      dualLayout: "stacked",
    });
    expect(c).toEqual({
      heading: "Jean 3:16",
      body: ["Car Dieu a tant aimé le monde"],
      secondary: "For God so loved the world",
      versionNote: "· LSG / KJV",
      size: 50,
    });
  });

  it("notes a lone version without a slash", () => {
    const c = lowerThirdContent({
      id: "j",
      kind: "scripture",
      section: "scripture",
      label: "",
      text: { lines: ["Passage"], reference: "Ps 23:1", version: "LSG" },
    });
    expect(c?.versionNote).toBe("· LSG");
    expect(c?.secondary).toBe("");
  });
});
