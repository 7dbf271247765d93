import { describe, expect, it } from "vitest";
import { defaultLiveState, type LanguageChoice, type Slide } from "./liveState";
import { readLanguages, slideInLanguage, stateInLanguage } from "./outputLanguage";
import { readLiveState } from "./readLiveState";

const passage: Slide = {
  id: "p",
  kind: "scripture",
  section: "scripture",
  label: "Jean 3:16",
  text: { lines: ["Car Dieu a tant aimé le monde"], reference: "Jean 3:16", version: "LSG" },
  secondary: { lines: ["For God so loved the world"], reference: "John 3:16", version: "KJV" },
  dualLayout: "split",
};
const { secondary: _s, dualLayout: _d, ...single } = passage;

describe("slideInLanguage", () => {
  it.each<{ choice: LanguageChoice; slide: Slide; expected: string[]; second: boolean }>([
    { choice: "both", slide: passage, expected: ["Car Dieu a tant aimé le monde"], second: true },
    {
      choice: "primary",
      slide: passage,
      expected: ["Car Dieu a tant aimé le monde"],
      second: false,
    },
    {
      choice: "secondary",
      slide: passage,
      expected: ["For God so loved the world"],
      second: false,
    },
    // Nothing to show in a second language: the first, never a blank screen.
    {
      choice: "secondary",
      slide: single,
      expected: ["Car Dieu a tant aimé le monde"],
      second: false,
    },
  ])("$choice", ({ choice, slide, expected, second }) => {
    const shown = slideInLanguage(slide, choice);
    expect(shown.text.lines).toEqual(expected);
    expect(shown.secondary !== undefined).toBe(second);
    if (!second) expect(shown).not.toHaveProperty("dualLayout");
  });
});

describe("each output's language", () => {
  it("gives the projector both texts and the stream the second only", () => {
    const state = { ...defaultLiveState(1), program: passage, next: passage };
    const live = readLiveState(
      JSON.parse(JSON.stringify({ ...state, languages: { stream: "secondary", main: "both" } })),
    )!;
    expect(live.languages).toEqual({ stream: "secondary" });
    expect(stateInLanguage(live, "main").program).toEqual(passage);
    const stream = stateInLanguage(live, "stream");
    expect(stream.program?.text.version).toBe("KJV");
    expect(stream.next?.secondary).toBeUndefined();
    expect(stateInLanguage(live, "chroma")).toBe(live);
  });

  it("keeps only known outputs and choices", () => {
    expect(readLanguages({ main: "primary", stream: "fr", nope: "secondary" })).toEqual({
      main: "primary",
    });
    expect(readLanguages("secondary")).toBeUndefined();
    expect(readLiveState({ languages: { main: "both" } })).not.toHaveProperty("languages");
  });
});
