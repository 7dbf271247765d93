import { describe, expect, it } from "vitest";
import { defaultLiveState, type LiveState, type Slide } from "../sync/liveState";
import { announcement, followView, type FollowLanguage } from "./followView";

const song: Slide = {
  id: "s1",
  kind: "song",
  section: "verse",
  label: "Couplet 1",
  text: { lines: ["Grâce infinie", "", "  Qui sauva le pécheur "] },
};
const passage: Slide = {
  id: "j316",
  kind: "scripture",
  section: "scripture",
  label: "Jean 3:16",
  text: { lines: ["Car Dieu a tant aimé le monde"], reference: "Jean 3:16", version: "LSG" },
  secondary: { lines: ["For God so loved the world"], reference: "John 3:16", version: "KJV" },
  dualLayout: "split",
};
const lsg = { lines: ["Car Dieu a tant aimé le monde"], reference: "Jean 3:16", version: "LSG" };
const kjv = { lines: ["For God so loved the world"], reference: "John 3:16", version: "KJV" };

const on = (program: Slide | null, fields: Partial<LiveState> = {}): LiveState => ({
  ...defaultLiveState(),
  program,
  ...fields,
});

describe("followView", () => {
  it.each<{ note: string; state: LiveState; language?: FollowLanguage; expected: unknown }>([
    { note: "nothing on air", state: on(null), expected: { key: "", blocks: [] } },
    {
      note: "song lines, blank ones dropped and trimmed",
      state: on(song),
      expected: { key: "s1", blocks: [{ lines: ["Grâce infinie", "Qui sauva le pécheur"] }] },
    },
    {
      note: "blackout hides the words as the projector does",
      state: on(song, { blackout: true }),
      expected: { key: "", blocks: [] },
    },
    {
      note: "so does the logo",
      state: on(song, { logo: true }),
      expected: { key: "", blocks: [] },
    },
    {
      note: "an announcement's heading comes first",
      state: on({
        ...song,
        id: "a",
        kind: "announcement",
        title: "Repas",
        text: { lines: ["Salle B"] },
      }),
      expected: { key: "a", blocks: [{ lines: ["Repas", "Salle B"] }] },
    },
    {
      note: "a countdown shows its caption only",
      state: on({ ...song, id: "c", kind: "countdown", title: "Début dans", text: { lines: [] } }),
      expected: { key: "c", blocks: [{ lines: ["Début dans"] }] },
    },
    {
      note: "two versions, first chosen",
      state: on(passage),
      language: "first",
      expected: { key: "j316", blocks: [lsg], versions: ["LSG", "KJV"] },
    },
    {
      note: "two versions, second chosen",
      state: on(passage),
      language: "second",
      expected: { key: "j316", blocks: [kjv], versions: ["LSG", "KJV"] },
    },
    {
      note: "two versions, both chosen",
      state: on(passage),
      language: "both",
      expected: { key: "j316", blocks: [lsg, kjv], versions: ["LSG", "KJV"] },
    },
    {
      note: "an empty second version offers no choice",
      state: on({ ...passage, secondary: { lines: [" "] } }),
      language: "second",
      expected: { key: "j316", blocks: [lsg] },
    },
    {
      note: "versions without codes are still told apart",
      state: on({ ...passage, text: { lines: ["a"] }, secondary: { lines: ["b"] } }),
      expected: { key: "j316", blocks: [{ lines: ["a"] }], versions: ["1", "2"] },
    },
  ])("$note", ({ state, language = "first", expected }) => {
    expect(followView(state, language)).toEqual(expected);
  });
});

describe("announcement", () => {
  it("reads each version's reference before its words", () => {
    expect(announcement(followView(on(passage), "both"))).toBe(
      "Jean 3:16\nCar Dieu a tant aimé le monde\n\nJohn 3:16\nFor God so loved the world",
    );
  });

  it("is empty when nothing is shown", () => {
    expect(announcement(followView(on(song, { blackout: true }), "first"))).toBe("");
  });
});
