// The library's undo history: each edit kept as the records it changed, before and after, so
// that undoing writes the records back as they were and redoing writes them as they became.
// Nothing here touches the store or the database.

import { isTransientItemId, type Item, type Programme } from "./records";
import { allPlans, planSet, type PlanSet } from "./servicePlans";

/** Steps kept; the oldest goes first past it. */
export const HISTORY_MAX_STEPS = 100;

/** One record as it was and as it became; undefined where it did not (or no longer) exist. */
export type RecordChange<T> = { id: string; before: T | undefined; after: T | undefined };

export type LibraryStep = {
  /** What the edit was, for "Annulé : …": "suppression de « Amazing Grace »". */
  label: string;
  items: RecordChange<Item>[];
  plans: RecordChange<Programme>[];
  /** The current plan's id, before and after. */
  currentPlan: { before: string; after: string };
};

export type LibraryHistory = {
  /** Oldest first; the last one is undone first. */
  done: readonly LibraryStep[];
  /** The most recently undone last; emptied by any new edit. */
  undone: readonly LibraryStep[];
};

/** The library as an edit sees it: its items and plans. */
export type LibrarySide = PlanSet & { items: Readonly<Record<string, Item>> };

export const emptyHistory: LibraryHistory = { done: [], undone: [] };

function changes<T>(
  before: ReadonlyMap<string, T>,
  after: ReadonlyMap<string, T>,
): RecordChange<T>[] {
  const ids = new Set([...before.keys(), ...after.keys()]);
  return [...ids].flatMap((id) => {
    const was = before.get(id);
    const is = after.get(id);
    // Records are never changed in place: the same object is the same record.
    return was === is ? [] : [{ id, before: was, after: is }];
  });
}

/** Like `changes` over the stored items, read in place: a large library is not copied per edit. */
function itemChanges(
  before: Readonly<Record<string, Item>>,
  after: Readonly<Record<string, Item>>,
): RecordChange<Item>[] {
  const found: RecordChange<Item>[] = [];
  if (before === after) return found;
  for (const id in before) {
    const was = before[id];
    const is = Object.hasOwn(after, id) ? after[id] : undefined;
    if (was !== is && !isTransientItemId(id)) found.push({ id, before: was, after: is });
  }
  for (const id in after) {
    if (!Object.hasOwn(before, id) && !isTransientItemId(id))
      found.push({ id, before: undefined, after: after[id] });
  }
  return found;
}

const plansById = (side: LibrarySide) => new Map(allPlans(side).map((p) => [p.id, p]));

/** The step from one side to the other, or undefined when the library did not change. */
export function stepBetween(
  label: string,
  before: LibrarySide,
  after: LibrarySide,
): LibraryStep | undefined {
  const step: LibraryStep = {
    label,
    items: itemChanges(before.items, after.items),
    plans: changes(plansById(before), plansById(after)),
    currentPlan: { before: before.programme.id, after: after.programme.id },
  };
  const changed =
    step.items.length > 0 ||
    step.plans.length > 0 ||
    step.currentPlan.before !== step.currentPlan.after;
  return changed ? step : undefined;
}

/** The history with a new edit: undone steps cannot be redone after it. */
export function withStep(history: LibraryHistory, step: LibraryStep): LibraryHistory {
  return { done: [...history.done, step].slice(-HISTORY_MAX_STEPS), undone: [] };
}

export type Way = "undo" | "redo";

/** The step to undo (or redo), and the history once it is; undefined with none to take. */
export function takeStep(
  history: LibraryHistory,
  way: Way,
): { step: LibraryStep; history: LibraryHistory } | undefined {
  const [from, to] =
    way === "undo" ? [history.done, history.undone] : [history.undone, history.done];
  const step = from.at(-1);
  if (!step) return undefined;
  const moved = { from: from.slice(0, -1), to: [...to, step] };
  return {
    step,
    history:
      way === "undo"
        ? { done: moved.from, undone: moved.to }
        : { done: moved.to, undone: moved.from },
  };
}

/** What to write for a step one way: the records as they become, and the ids that go. */
export type StepWrites = {
  items: { put: Item[]; remove: string[] };
  plans: { put: Programme[]; remove: string[] };
  currentPlan: string;
};

export function stepWrites(step: LibraryStep, way: Way): StepWrites {
  const side = <T>(list: RecordChange<T>[]) => {
    const target = (c: RecordChange<T>) => (way === "undo" ? c.before : c.after);
    return {
      put: list.flatMap((c) => target(c) ?? []),
      remove: list.filter((c) => target(c) === undefined).map((c) => c.id),
    };
  };
  return {
    items: side(step.items),
    plans: side(step.plans),
    currentPlan: way === "undo" ? step.currentPlan.before : step.currentPlan.after,
  };
}

/**
 * The library once the writes are applied; undefined when the current plan they name is not
 * among its plans (the library changed under the history, which is then of no use).
 */
export function appliedWrites(side: LibrarySide, writes: StepWrites): LibrarySide | undefined {
  const items = { ...side.items };
  for (const id of writes.items.remove) delete items[id];
  for (const item of writes.items.put) items[item.id] = item;
  const plans = plansById(side);
  for (const id of writes.plans.remove) plans.delete(id);
  for (const plan of writes.plans.put) plans.set(plan.id, plan);
  const current = plans.get(writes.currentPlan);
  return current && { items, ...planSet([...plans.values()], current) };
}
