// The library's service plans: making, naming, copying, deleting and switching the programme the
// room shows. Each writes its plans and the current plan's setting in one transaction.

import { newId } from "../../sync/newId";
import type { Programme } from "../library/records";
import {
  allPlans,
  changedPlans,
  copyPlanName,
  listedPlans,
  newPlanName,
  planName,
} from "../library/servicePlans";
import type { ControlActions, ControlState } from "./controlState";
import type { LiveRecord } from "./liveRecord";
import { wrote, type StoreContext } from "./storeContext";

type PlanActions = Pick<
  ControlActions,
  "createPlan" | "renamePlan" | "duplicatePlan" | "deletePlan" | "switchPlan"
>;

export function planActions(ctx: StoreContext, record: LiveRecord): PlanActions {
  const { get, set, db, now, serial, deps } = ctx;

  const planById = (id: string) => allPlans(get()).find((p) => p.id === id);
  const takenNames = () => allPlans(get()).map((p) => p.name);

  /**
   * Writes `put` and deletes `remove`, with `currentId` as the current plan, then shows them. A
   * change of the current plan's name goes on air too: the remotes show it.
   */
  async function writePlans(
    put: Programme[],
    remove: string[] = [],
    currentId: string = get().programme.id,
  ): Promise<boolean> {
    const plans = changedPlans(get(), put, remove, currentId);
    if (!plans) return false;
    const was = get().programme;
    const switched = currentId !== was.id;
    // The plan left is written too: an empty one the room made up at start is stored only then.
    const left = switched && !remove.includes(was.id) && !put.some((p) => p.id === was.id);
    const writes = {
      plans: { put: left ? [...put, was] : put, remove },
      ...(switched ? { currentPlan: currentId } : {}),
    };
    if (!(await wrote(db.writeTogether(writes)))) return false;
    const shown: Partial<ControlState> = switched
      ? { ...plans, selectedId: plans.programme.itemIds[0] ?? get().selectedId, tab: "slides" }
      : plans;
    if (plans.programme.name === get().live.plan) set(shown);
    else record.publishLive({}, shown);
    return true;
  }

  const freshPlan = (name: string, itemIds: string[] = []): Programme => ({
    id: newId(),
    name,
    itemIds,
    updatedAt: now(),
  });

  return {
    createPlan: (name) =>
      serial(() => {
        const plan = freshPlan(planName(name ?? "") || newPlanName(takenNames()));
        return writePlans([plan], [], plan.id);
      }),

    renamePlan: (id, typed) =>
      serial(async () => {
        const plan = planById(id);
        const name = planName(typed);
        if (!plan || name === "") return false;
        if (name === plan.name) return true;
        return writePlans([{ ...plan, name, updatedAt: now() }]);
      }),

    duplicatePlan: (id) =>
      serial(() => {
        const plan = planById(id);
        if (!plan) return Promise.resolve(false);
        const copy = freshPlan(copyPlanName(plan.name, takenNames()), [...plan.itemIds]);
        return writePlans([copy], [], copy.id);
      }),

    deletePlan: (id) =>
      serial(async () => {
        const plan = planById(id);
        const others = allPlans(get()).filter((p) => p.id !== id);
        if (!plan || others.length === 0) return false;
        const count = plan.itemIds.length;
        const question = `Supprimer le programme « ${plan.name} » (${count} élément${count > 1 ? "s" : ""}) ? Les éléments restent dans la bibliothèque.`;
        if (count > 0 && !(deps.confirm ?? (() => false))(question)) return false;
        const next = id === get().programme.id ? listedPlans(others)[0].id : get().programme.id;
        return writePlans([], [id], next);
      }),

    switchPlan: (id) =>
      serial(async () => {
        if (id === get().programme.id) return true;
        return planById(id) !== undefined && writePlans([], [], id);
      }),
  };
}
