// The rules of the library's service plans: how a typed name is kept, the names a new plan or a
// copy takes, which plan the room opens on, and the order the plans are listed in.

import { PLAN_NAME_MAX_CHARS } from "../../sync/liveState";
import { PROGRAMME_ID, type Programme } from "./records";

export const NEW_PLAN_NAME = "Nouveau programme";

/** The room's plans as the store holds them: the current one, and all the others. */
export type PlanSet = { programme: Programme; otherPlans: Programme[] };

/** A typed name as kept: spaces collapsed and trimmed, cut to the longest kept; "" when blank. */
export function planName(typed: string): string {
  return [...typed.replace(/\s+/g, " ").trim()].slice(0, PLAN_NAME_MAX_CHARS).join("").trim();
}

function freeName(taken: readonly string[], first: string, numbered: (n: number) => string) {
  const names = new Set(taken.map((n) => n.toLocaleLowerCase("fr")));
  if (!names.has(first.toLocaleLowerCase("fr"))) return first;
  for (let n = 2; ; n++) {
    const name = numbered(n);
    if (!names.has(name.toLocaleLowerCase("fr"))) return name;
  }
}

/** "Nouveau programme", then "Nouveau programme 2"… so that the list tells them apart. */
export function newPlanName(taken: readonly string[]): string {
  return freeName(taken, NEW_PLAN_NAME, (n) => `${NEW_PLAN_NAME} ${n}`);
}

/** "Culte du 10 janvier (copie)", then "(copie 2)"… */
export function copyPlanName(name: string, taken: readonly string[]): string {
  // Room for the suffix within the longest name kept.
  const base = planName(name)
    .slice(0, PLAN_NAME_MAX_CHARS - 10)
    .trim();
  return freeName(taken, `${base} (copie)`, (n) => `${base} (copie ${n})`);
}

/**
 * The plan the room opens on: the one the setting names, else the first plan, else the most
 * recently changed one; undefined when the library has none.
 */
export function openingPlan(
  plans: readonly Programme[],
  currentId: unknown,
): Programme | undefined {
  return (
    plans.find((p) => p.id === currentId) ??
    plans.find((p) => p.id === PROGRAMME_ID) ??
    listedPlans(plans)[0]
  );
}

/** Every plan, the current one included. */
export function allPlans({ programme, otherPlans }: PlanSet): Programme[] {
  return [programme, ...otherPlans];
}

/** The store's two fields for these plans with `current` as the current one. */
export function planSet(plans: readonly Programme[], current: Programme): PlanSet {
  return { programme: current, otherPlans: plans.filter((p) => p.id !== current.id) };
}

/**
 * The plans once each of `put` replaced (or joined) the one of its id and the `remove` ids left,
 * with `currentId` current; undefined when no plan of that id is left.
 */
export function changedPlans(
  plans: PlanSet,
  put: readonly Programme[],
  remove: readonly string[] = [],
  currentId: string = plans.programme.id,
): PlanSet | undefined {
  const replaced = new Set([...remove, ...put.map((p) => p.id)]);
  const all = [...allPlans(plans).filter((p) => !replaced.has(p.id)), ...put];
  const current = all.find((p) => p.id === currentId);
  return current && planSet(all, current);
}

/** The order plans are listed in: the most recently changed first, then by name. */
export function listedPlans(plans: readonly Programme[]): Programme[] {
  return [...plans].sort(
    (a, b) => b.updatedAt - a.updatedAt || a.name.localeCompare(b.name, "fr", { numeric: true }),
  );
}
