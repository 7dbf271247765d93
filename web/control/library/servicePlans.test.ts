import { describe, expect, it } from "vitest";
import type { Programme } from "./records";
import { changedPlans, copyPlanName, newPlanName, openingPlan, planName } from "./servicePlans";

const plan = (id: string, updatedAt = 1, name = id): Programme => ({
  id,
  name,
  itemIds: [],
  updatedAt,
});

describe("plan names", () => {
  it.each([
    { typed: "  Culte du 10 janvier ", kept: "Culte du 10 janvier", note: "trimmed" },
    { typed: "Mariage\n  Dupont", kept: "Mariage Dupont", note: "spaces collapsed" },
    { typed: "   ", kept: "", note: "blank" },
    { typed: "é".repeat(90), kept: "é".repeat(80), note: "cut to 80 characters" },
    { typed: `${"a".repeat(79)} b`, kept: "a".repeat(79), note: "no trailing space after the cut" },
  ])("keeps '$typed' as '$kept': $note", ({ typed, kept }) => {
    expect(planName(typed)).toBe(kept);
  });

  it.each([
    { taken: [], name: "Nouveau programme" },
    { taken: ["nouveau programme"], name: "Nouveau programme 2" },
    { taken: ["Nouveau programme", "Nouveau programme 2"], name: "Nouveau programme 3" },
  ])("names a new plan $name when $taken are taken", ({ taken, name }) => {
    expect(newPlanName(taken)).toBe(name);
  });

  it("names copies apart, within the longest name kept", () => {
    expect(copyPlanName("Culte", ["Culte"])).toBe("Culte (copie)");
    expect(copyPlanName("Culte", ["Culte", "Culte (copie)"])).toBe("Culte (copie 2)");
    expect(planName(copyPlanName("x".repeat(80), [])).endsWith(" (copie)")).toBe(true);
  });
});

describe("the plan the room opens on", () => {
  const plans = [plan("b", 9), plan("main", 2), plan("c", 5)];
  it.each([
    { current: "c", opens: "c", note: "the one the setting names" },
    { current: "gone", opens: "main", note: "else the first plan" },
    { current: null, opens: "main", note: "no setting" },
  ])("$note", ({ current, opens }) => {
    expect(openingPlan(plans, current)?.id).toBe(opens);
  });

  it("else the most recently changed, and none in an empty library", () => {
    expect(openingPlan([plan("b", 1), plan("c", 5)], null)?.id).toBe("c");
    expect(openingPlan([], "main")).toBeUndefined();
  });
});

describe("changed plans", () => {
  const plans = { programme: plan("main"), otherPlans: [plan("b"), plan("c")] };

  it("replaces, adds and removes, and moves the current plan", () => {
    const renamed = { ...plan("b"), name: "B" };
    const next = changedPlans(plans, [renamed, plan("d")], ["c"], "b");
    expect(next?.programme).toBe(renamed);
    expect(next?.otherPlans.map((p) => p.id).sort()).toEqual(["d", "main"]);
  });

  it("is undefined when the current plan would be gone", () => {
    expect(changedPlans(plans, [], ["main"])).toBeUndefined();
  });
});
