import { describe, expect, it } from "vitest";
import type { Slide, StageTimer } from "../sync/liveState";
import type { LanguageChoice, LiveState } from "../sync/liveState";
import { stateInLanguage } from "../sync/outputLanguage";
import {
  stageClock,
  stageCurrentText,
  stageElapsed,
  stageNextText,
  stageSecondLines,
} from "./stageDisplayText";

const AT = 1_700_000_000_000;

const countdown: Slide = {
  id: "c",
  kind: "countdown",
  section: "countdown",
  label: "5:00",
  title: "Le culte commence dans",
  text: { lines: [] },
  countdownSec: 300,
};

const song: Slide = {
  id: "s",
  kind: "song",
  section: "verse",
  label: "Couplet 1",
  text: { lines: ["Première ligne", "", "Troisième ligne"] },
};

const picture: Slide = {
  id: "p",
  kind: "media",
  section: "blank",
  label: "Page 3",
  text: { lines: [] },
  media: { type: "image", url: "/media/p3.jpg", fit: "fit" },
};

describe("stage display texts", () => {
  it.each([
    { program: countdown, after: 1000, expected: "Le culte commence dans 4:59" },
    { program: countdown, after: 400_000, expected: "Le culte commence dans 0:00" },
    { program: { ...countdown, title: undefined }, after: 0, expected: " 5:00" },
    { program: song, after: 0, expected: "Première ligne\nTroisième ligne" },
    {
      program: { ...song, kind: "announcement", title: "Repas", text: { lines: ["Salle B"] } },
      after: 0,
      expected: "Repas\nSalle B",
    },
    { program: null, after: 0, expected: "" },
    { program: picture, after: 0, expected: "Page 3" },
  ] as const)("current text $expected", ({ program, after, expected }) => {
    expect(stageCurrentText({ program: program as Slide | null, programAt: AT }, AT + after)).toBe(
      expected,
    );
  });

  it.each([
    { next: song, expected: "Première ligne / Troisième ligne" },
    { next: { ...song, title: "Titre", text: { lines: ["a"] } }, expected: "Titre / a" },
    { next: { ...song, text: { lines: [] } }, expected: "—" },
    { next: null, expected: "—" },
    { next: picture, expected: "Page 3" },
  ])("next text $expected", ({ next, expected }) => {
    expect(stageNextText(next)).toBe(expected);
  });

  it.each<{ timer: StageTimer; expected: string }>([
    { timer: { running: false, startedAt: null, elapsedMs: 0 }, expected: "0:00" },
    { timer: { running: false, startedAt: null, elapsedMs: 7999 }, expected: "0:07" },
    { timer: { running: true, startedAt: AT - 3000, elapsedMs: 4000 }, expected: "0:07" },
    { timer: { running: true, startedAt: AT - 3_600_000, elapsedMs: 0 }, expected: "60:00" },
  ])("elapsed $expected", ({ timer, expected }) => {
    expect(stageElapsed(timer, AT)).toBe(expected);
  });

  it("shows the clock as two-digit hours and minutes", () => {
    const nineOhFive = new Date(2024, 0, 1, 9, 5, 59).getTime();
    expect(stageClock(nineOhFive)).toBe("09:05");
    expect(stageClock(new Date(2024, 0, 1, 21, 30).getTime())).toBe("21:30");
  });
});

describe("stage display languages", () => {
  const bilingual: Slide = {
    ...song,
    text: { lines: ["Ton amour remplit mon cœur", "", "Ta grâce me suffit"] },
    secondary: { lines: ["Your love fills my heart", "", "Your grace is enough"] },
  };
  const onStage = (program: Slide, choice: LanguageChoice | undefined) => {
    const record = { program, programAt: AT, languages: choice && { stage: choice } };
    const state = stateInLanguage(record as unknown as LiveState, "stage");
    return { current: stageCurrentText(state, AT), second: stageSecondLines(state) };
  };

  it.each<{
    program: Slide;
    choice: LanguageChoice | undefined;
    current: string;
    second: string[];
  }>([
    {
      program: bilingual,
      choice: undefined,
      current: "Ton amour remplit mon cœur\nTa grâce me suffit",
      second: ["Your love fills my heart", "Your grace is enough"],
    },
    {
      program: bilingual,
      choice: "both",
      current: "Ton amour remplit mon cœur\nTa grâce me suffit",
      second: ["Your love fills my heart", "Your grace is enough"],
    },
    {
      program: bilingual,
      choice: "primary",
      current: "Ton amour remplit mon cœur\nTa grâce me suffit",
      second: [],
    },
    {
      program: bilingual,
      choice: "secondary",
      current: "Your love fills my heart\nYour grace is enough",
      second: [],
    },
    // A slide with no second text keeps its first on "secondary": the stage never goes blank.
    { program: song, choice: "secondary", current: "Première ligne\nTroisième ligne", second: [] },
    {
      program: { ...bilingual, secondary: { lines: [] } },
      choice: "secondary",
      current: "Ton amour remplit mon cœur\nTa grâce me suffit",
      second: [],
    },
  ])("$choice → $current / $second", ({ program, choice, current, second }) => {
    expect(onStage(program, choice)).toEqual({ current, second });
  });

  it("follows the stage's own choice, not another output's", () => {
    const record = {
      program: { ...song, secondary: { lines: ["Second"] } },
      programAt: AT,
      languages: { main: "primary", stream: "secondary" },
    } as unknown as LiveState;
    expect(stageSecondLines(stateInLanguage(record, "stage"))).toEqual(["Second"]);
  });
});
