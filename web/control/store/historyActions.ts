// Undo and redo of library edits. Each recorded action is framed in the library queue by a look
// at the state before it and one after, and what changed between the two (items, plans, the
// current plan) is one step of the history. What is on air is never undone.

import {
  appliedWrites,
  stepBetween,
  stepWrites,
  takeStep,
  withStep,
  type LibraryStep,
  type Way,
} from "../library/libraryHistory";
import { isTransientItemId } from "../library/records";
import type { ControlActions, ControlState } from "./controlState";
import type { LiveRecord } from "./liveRecord";
import { wrote, type StoreContext } from "./storeContext";

type Recorded =
  | "saveItem"
  | "deleteItem"
  | "addToProgramme"
  | "removeFromProgramme"
  | "clearProgramme"
  | "moveProgramme"
  | "createPlan"
  | "renamePlan"
  | "duplicatePlan"
  | "deletePlan"
  | "switchPlan";

type Label<K extends Recorded> = (
  before: ControlState,
  after: ControlState,
  ...args: Parameters<ControlActions[K]>
) => string;

const quoted = (text: string | undefined) => `« ${text ?? "sans titre"} »`;
const titleOf = (state: ControlState, id: string | undefined) =>
  quoted(id === undefined ? undefined : state.items[id]?.title);
const planNamed = (state: ControlState, id: string) =>
  quoted([state.programme, ...state.otherPlans].find((p) => p.id === id)?.name);
const atPosition = (state: ControlState, position: number) =>
  titleOf(state, state.programme.itemIds[position]);

/** What each recorded edit is called in "Annulé : …" and "Rétabli : …". */
const labels: { [K in Recorded]: Label<K> } = {
  saveItem: (before, after, item) =>
    before.items[item.id] && !isTransientItemId(item.id)
      ? `modification de ${quoted(item.title)}`
      : `ajout de ${titleOf(after, after.selectedId ?? undefined)}`,
  deleteItem: (before, _, id) => `suppression de ${titleOf(before, id)}`,
  addToProgramme: (before, _, id) => `ajout de ${titleOf(before, id)} au programme`,
  removeFromProgramme: (before, _, ...positions) =>
    positions.length === 1
      ? `retrait de ${atPosition(before, positions[0])} du programme`
      : `retrait de ${positions.length} éléments du programme`,
  clearProgramme: (before) => `vidage du programme ${quoted(before.programme.name)}`,
  moveProgramme: (before, _, from) => `déplacement de ${atPosition(before, from)}`,
  createPlan: (_, after) => `création du programme ${quoted(after.programme.name)}`,
  renamePlan: (before, _, id) => `renommage du programme ${planNamed(before, id)}`,
  duplicatePlan: (before, _, id) => `copie du programme ${planNamed(before, id)}`,
  deletePlan: (before, _, id) => `suppression du programme ${planNamed(before, id)}`,
  switchPlan: (_, after) => `ouverture du programme ${quoted(after.programme.name)}`,
};

/**
 * The same actions, those that edit the library recorded in its history. The looks before and
 * after are queued with the action, so another edit cannot slip between them: a recorded action
 * must queue its work when called, not after an await, or the look after would wait on it.
 */
export function recorded<T extends Partial<ControlActions>>(ctx: StoreContext, actions: T): T {
  const { get, set, serial } = ctx;
  const wrapped: Partial<ControlActions> = { ...actions };
  for (const name of Object.keys(labels) as Recorded[]) {
    const action = actions[name] as ((...args: unknown[]) => Promise<boolean>) | undefined;
    if (!action) continue;
    const label = labels[name] as (b: ControlState, a: ControlState, ...args: unknown[]) => string;
    (wrapped as Record<string, unknown>)[name] = (...args: unknown[]) => {
      let before: ControlState = get();
      void serial(async () => {
        before = get();
        return true;
      });
      const done = action(...args);
      return serial(async () => {
        if (!(await done)) return false;
        const after = get();
        const step = stepBetween(label(before, after, ...args), before, after);
        if (step) set({ history: withStep(after.history, step) });
        return true;
      });
    };
  }
  return wrapped as T;
}

const wording = {
  undo: { done: "Annulé", nothing: "Rien à annuler.", failed: "Annulation impossible" },
  redo: { done: "Rétabli", nothing: "Rien à rétablir.", failed: "Rétablissement impossible" },
} as const;

export function historyActions(
  ctx: StoreContext,
  record: LiveRecord,
): Pick<ControlActions, "undo" | "redo"> {
  const { get, set, db, serial } = ctx;

  /** The item to show once a step is applied: one it brought back, else the one shown if left. */
  function selectionAfter(step: LibraryStep, way: Way, state: ControlState) {
    const back = step.items.find((c) => (way === "undo" ? !c.after : !c.before));
    if (back && state.items[back.id]) return back.id;
    const { selectedId } = get();
    if (selectedId !== null && state.items[selectedId]) return selectedId;
    return state.programme.itemIds[0] ?? null;
  }

  const apply = (way: Way) =>
    serial(async () => {
      const text = wording[way];
      const taken = takeStep(get().history, way);
      if (!taken) {
        get().notify(text.nothing);
        return false;
      }
      const writes = stepWrites(taken.step, way);
      const library = appliedWrites(get(), writes);
      if (!library || !(await wrote(db.writeTogether(writes)))) {
        get().notify(`${text.failed} : la bibliothèque n'a pas pu être écrite.`, "warn");
        return false;
      }
      const shown: Partial<ControlState> = {
        ...library,
        history: taken.history,
        selectedId: selectionAfter(taken.step, way, { ...get(), ...library }),
      };
      // Only the remotes' plan name changes on air.
      if (library.programme.name === get().live.plan) set(shown);
      else record.publishLive({}, shown);
      get().notify(`${text.done} : ${taken.step.label}`);
      return true;
    });

  return { undo: () => apply("undo"), redo: () => apply("redo") };
}
