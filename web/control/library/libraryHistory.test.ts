import { describe, expect, it } from "vitest";
import {
  appliedWrites,
  emptyHistory,
  HISTORY_MAX_STEPS,
  stepBetween,
  stepWrites,
  takeStep,
  withStep,
  type LibraryHistory,
  type LibrarySide,
  type LibraryStep,
} from "./libraryHistory";
import { LIVE_SCRIPTURE_ID, type Item, type Programme } from "./records";

const item = (id: string, title = id): Item => ({
  id,
  kind: "song",
  title,
  slides: [],
  createdAt: 1,
  updatedAt: 1,
});
const plan = (id: string, itemIds: string[], name = id): Programme => ({
  id,
  name,
  itemIds,
  updatedAt: 1,
});

const a = item("a", "Amazing Grace");
const b = item("b");
const main = plan("main", ["a", "b", "a"]);
const side: LibrarySide = { items: { a, b }, programme: main, otherPlans: [] };

/** "a,b | main:a b a | other:" — the library in short. */
function shortly(s: LibrarySide | undefined): string {
  if (!s) return "—";
  const plans = [s.programme, ...s.otherPlans]
    .map((p) => `${p.id}:${p.itemIds.join(" ")}`)
    .sort()
    .join(" | ");
  return `${Object.keys(s.items).sort().join(",")} | ${plans} | current ${s.programme.id}`;
}

describe("one step, undone and redone", () => {
  const edits: { note: string; after: LibrarySide; before: string; after_: string }[] = [
    {
      note: "a deletion brings the item back at each of its positions",
      after: { items: { b }, programme: plan("main", ["b"]), otherPlans: [] },
      before: "a,b | main:a b a | current main",
      after_: "b | main:b | current main",
    },
    {
      note: "an item saved again",
      after: { ...side, items: { a: item("a", "Grâce infinie"), b } },
      before: "a,b | main:a b a | current main",
      after_: "a,b | main:a b a | current main",
    },
    {
      note: "a plan made and opened",
      after: { ...side, programme: plan("p2", []), otherPlans: [main] },
      before: "a,b | main:a b a | current main",
      after_: "a,b | main:a b a | p2: | current p2",
    },
    {
      note: "a move in the programme",
      after: { ...side, programme: plan("main", ["b", "a", "a"]) },
      before: "a,b | main:a b a | current main",
      after_: "a,b | main:b a a | current main",
    },
  ];

  it.each(edits)("$note", ({ after, before, after_ }) => {
    const step = stepBetween("edit", side, after)!;
    const undone = appliedWrites(after, stepWrites(step, "undo"));
    expect(shortly(undone)).toBe(before);
    expect(undone?.items.a).toBe(side.items.a);
    const redone = appliedWrites(undone!, stepWrites(step, "redo"));
    expect(shortly(redone)).toBe(after_);
  });

  it("keeps only the records that changed, and nothing for no change", () => {
    const renamed = item("a", "Grâce infinie");
    const step = stepBetween("edit", side, { ...side, items: { a: renamed, b } })!;
    expect(step.items).toEqual([{ id: "a", before: a, after: renamed }]);
    expect(step.plans).toEqual([]);
    expect(stepBetween("nothing", side, { ...side })).toBeUndefined();
  });

  it("leaves the transient scripture item out", () => {
    const passage = item(LIVE_SCRIPTURE_ID);
    const shown = { ...side, items: { ...side.items, [LIVE_SCRIPTURE_ID]: passage } };
    expect(stepBetween("passage", side, shown)).toBeUndefined();
    const step = stepBetween("delete b", shown, {
      ...shown,
      items: { a, [LIVE_SCRIPTURE_ID]: passage },
    })!;
    expect(appliedWrites(shown, stepWrites(step, "undo"))?.items[LIVE_SCRIPTURE_ID]).toBe(passage);
  });

  it("cannot apply a step whose current plan the library no longer holds", () => {
    const step = stepBetween("switch", side, {
      ...side,
      programme: plan("p2", []),
      otherPlans: [main],
    })!;
    const writes = stepWrites(step, "redo");
    expect(appliedWrites(side, { ...writes, plans: { put: [], remove: [] } })).toBeUndefined();
  });
});

describe("the history", () => {
  const step = (label: string): LibraryStep => ({
    label,
    items: [],
    plans: [],
    currentPlan: { before: "main", after: "main" },
  });
  const labels = (h: LibraryHistory) =>
    `${h.done.map((s) => s.label).join("")}/${h.undone.map((s) => s.label).join("")}`;

  // "+a" makes edit a, "u" undoes, "r" redoes; `took` is what the last undo or redo took.
  it.each([
    { ops: "+a +b", want: "ab/", note: "edits pile up" },
    { ops: "+a +b u", want: "a/b", took: "b", note: "undo takes the last edit" },
    { ops: "+a +b u u r", want: "a/b", took: "a", note: "redo gives it back" },
    { ops: "+a +b u +c", want: "ac/", note: "a new edit drops what was undone" },
    { ops: "u", want: "/", took: "none", note: "nothing to undo" },
    { ops: "+a r", want: "a/", took: "none", note: "nothing to redo" },
  ])("$ops: $note", ({ ops, want, took }) => {
    let history = emptyHistory;
    let taken = "";
    for (const op of ops.split(" ")) {
      if (op.startsWith("+")) history = withStep(history, step(op.slice(1)));
      else {
        const t = takeStep(history, op === "u" ? "undo" : "redo");
        taken = t?.step.label ?? "none";
        if (t) history = t.history;
      }
    }
    expect(labels(history)).toBe(want);
    if (took) expect(taken).toBe(took);
  });

  it(`keeps the last ${HISTORY_MAX_STEPS} steps, at least 50`, () => {
    expect(HISTORY_MAX_STEPS).toBeGreaterThanOrEqual(50);
    let history = emptyHistory;
    for (let i = 0; i < HISTORY_MAX_STEPS + 5; i++) history = withStep(history, step(`${i}`));
    expect(history.done).toHaveLength(HISTORY_MAX_STEPS);
    expect(history.done[0].label).toBe("5");
  });
});
