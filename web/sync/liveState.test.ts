import { describe, expect, it } from "vitest";
import shared from "../../testdata/live-rules.json";
import {
  acceptIncoming,
  defaultLiveState,
  sameBackground,
  sectionColors,
  sectionLabels,
  sections,
  slideLabel,
  speakerLengthMs,
  stoppedTimer,
  timerElapsedMs,
  type IncomingRecord,
  type Slide,
  type StageTimer,
  type TimerAction,
} from "./liveState";
import { slideExcerpt } from "./slideSummary";
import { applyTimerAction } from "./timerAction";

const T0 = 1_700_000_000_000;

describe("stage timer", () => {
  it("start, stop at +4 s, start, read at +3 s gives 7000 ms", () => {
    let timer = applyTimerAction(stoppedTimer(), "start", T0);
    timer = applyTimerAction(timer, "stop", T0 + 4_000);
    expect(timer).toEqual({ running: false, startedAt: null, elapsedMs: 4_000 });
    timer = applyTimerAction(timer, "start", T0 + 10_000);
    expect(timerElapsedMs(timer, T0 + 13_000)).toBe(7_000);
    expect(Math.floor(timerElapsedMs(timer, T0 + 13_000) / 1000)).toBe(7);
  });

  // The relay's tests read the same table, so both sides keep the timer alike.
  type ActionCase = {
    note: string;
    timer: StageTimer;
    action: TimerAction;
    now: number;
    unchanged?: boolean;
    expected?: StageTimer;
  };
  it.each(shared.timerActions as ActionCase[])(
    "$note",
    ({ timer, action, now, unchanged, expected }) => {
      // Frozen inputs: a mutation would throw.
      const input = Object.freeze({ ...timer });
      const next = applyTimerAction(input, action, now);
      if (unchanged) expect(next).toBe(input);
      else expect(next).toEqual(expected);
    },
  );

  type RunCase = {
    note: string;
    steps: { action: TimerAction; now: number; expected: StageTimer }[];
  };
  it.each(shared.timerRuns as RunCase[])("$note", ({ steps }) => {
    let timer = stoppedTimer();
    for (const step of steps) {
      timer = applyTimerAction(timer, step.action, step.now);
      expect(timer).toEqual(step.expected);
    }
  });

  type LengthCase = { note: string; minutes: number; expected: number | null };
  it.each(shared.speakerLengths as LengthCase[])("speaker's length: $note", (row) => {
    expect(speakerLengthMs(row.minutes)).toBe(row.expected ?? undefined);
  });

  const running: StageTimer = Object.freeze({ running: true, startedAt: T0, elapsedMs: 500 });
  const stopped: StageTimer = Object.freeze({ running: false, startedAt: null, elapsedMs: 500 });
  // A record produced by an older or buggy writer: running without a start.
  const broken: StageTimer = Object.freeze({ running: true, startedAt: null, elapsedMs: 500 });

  it.each([
    { timer: stopped, now: T0 + 9_000, elapsed: 500 },
    { timer: running, now: T0 + 2_000, elapsed: 2_500 },
    { timer: broken, now: T0 + 2_000, elapsed: 500 },
  ])("elapsed time of $timer at now", ({ timer, now, elapsed }) => {
    expect(timerElapsedMs(timer, now)).toBe(elapsed);
  });
});

describe("newest wins", () => {
  const shown = defaultLiveState(T0);
  const at = (updatedAt: number) => ({ ...defaultLiveState(T0), updatedAt, blackout: true });
  it.each<{ note: string; message: IncomingRecord; replaces: boolean }>([
    {
      note: "a state with the same stamp is taken",
      message: { type: "state", state: at(T0) },
      replaces: true,
    },
    {
      note: "a newer state is taken",
      message: { type: "state", state: at(T0 + 1) },
      replaces: true,
    },
    {
      note: "an older state is dropped",
      message: { type: "state", state: at(T0 - 1) },
      replaces: false,
    },
    {
      note: "an older welcome is taken",
      message: { type: "welcome", state: at(T0 - 60_000) },
      replaces: true,
    },
    {
      note: "a welcome without a state changes nothing",
      message: { type: "welcome", state: null },
      replaces: false,
    },
    { note: "a presence changes nothing", message: { type: "presence" }, replaces: false },
  ])("$note", ({ message, replaces }) => {
    const result = acceptIncoming(shown, message);
    expect(result).toBe(replaces ? message.state : shown);
  });
});

describe("defaults", () => {
  it("holds every field with its default and stamps the time of creation", () => {
    // The relay starts a room from the same record.
    const { now, state } = shared.defaultState;
    expect(defaultLiveState(now)).toEqual(state);
    expect(state.updatedAt).toBe(now);
    const a = defaultLiveState();
    const b = defaultLiveState();
    expect(a.stage).not.toBe(b.stage);
  });
});

describe("sections", () => {
  it("has a French label and a colour variable for each of the eleven sections", () => {
    expect(sections).toHaveLength(11);
    expect(sectionLabels.prechorus).toBe("Pré-refrain");
    expect(sectionLabels.outro).toBe("Final");
    for (const s of sections) expect(sectionColors[s]).toBe(`var(--color-sec-${s})`);
  });

  it("a slide with an empty label shows its section's label", () => {
    expect(slideLabel({ label: "", section: "chorus" })).toBe("Refrain");
    expect(slideLabel({ label: "Refrain 2", section: "chorus" })).toBe("Refrain 2");
  });
});

describe("excerpt", () => {
  const slide = (fields: Partial<Slide>): Slide => ({
    id: "s",
    kind: "song",
    section: "verse",
    label: "",
    text: { lines: [] },
    ...fields,
  });
  it.each([
    {
      note: "lines joined by spaces",
      slide: slide({ text: { lines: ["Dieu tout-puissant", "Quand mon cœur"] } }),
      excerpt: "Dieu tout-puissant Quand mon cœur",
    },
    {
      note: "title, dash, lines",
      slide: slide({
        kind: "announcement",
        title: "Agenda",
        text: { lines: ["Repas", "dimanche"] },
      }),
      excerpt: "Agenda — Repas dimanche",
    },
    {
      note: "countdown: its title alone",
      slide: slide({ kind: "countdown", title: "Le culte commence dans", text: { lines: [] } }),
      excerpt: "Le culte commence dans",
    },
    { note: "countdown without a title", slide: slide({ kind: "countdown" }), excerpt: "" },
    {
      note: "cut to 90 characters",
      slide: slide({ text: { lines: ["a".repeat(60), "b".repeat(60)] } }),
      excerpt: `${"a".repeat(60)} ${"b".repeat(29)}`,
    },
    {
      note: "never splits an astral character",
      slide: slide({ text: { lines: ["🎵".repeat(100)] } }),
      excerpt: "🎵".repeat(90),
    },
  ])("$note", ({ slide, excerpt }) => {
    expect(slideExcerpt(slide)).toBe(excerpt);
  });
});

describe("backgrounds", () => {
  it("are the same when their JSON texts are identical", () => {
    expect(
      sameBackground(
        { type: "image", url: "/media/a.png", dim: 0.5 },
        { type: "image", url: "/media/a.png", dim: 0.5 },
      ),
    ).toBe(true);
    expect(
      sameBackground(
        { type: "image", url: "/media/a.png" },
        { type: "image", url: "/media/a.png", dim: 0.35 },
      ),
    ).toBe(false);
    expect(sameBackground(undefined, undefined)).toBe(true);
  });
});
