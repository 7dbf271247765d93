// The programme header's list of service plans: switch to another, make a new one, copy or delete
// the current one. It closes on a choice, on Escape and on a click elsewhere.
import { Check, ChevronDown, Copy, Plus, Trash2 } from "lucide-react";
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { useShallow } from "zustand/react/shallow";
import { allPlans, listedPlans } from "../library/servicePlans";
import { useControlStore } from "../store/useControlStore";

const menuButton =
  "flex w-full cursor-pointer items-center gap-2 rounded-lg px-2.5 py-1.5 text-left text-sm text-[#c9cfdb] hover:bg-white/[0.07] hover:text-white disabled:cursor-not-allowed disabled:opacity-40";

const entries = (n: number) => `${n} élément${n > 1 ? "s" : ""}`;

function PlanList({ onDone }: { onDone: () => void }) {
  const { programme, otherPlans, switchPlan, createPlan, duplicatePlan, deletePlan } =
    useControlStore(
      useShallow((s) => ({
        programme: s.programme,
        otherPlans: s.otherPlans,
        switchPlan: s.switchPlan,
        createPlan: s.createPlan,
        duplicatePlan: s.duplicatePlan,
        deletePlan: s.deletePlan,
      })),
    );
  const plans = useMemo(
    () => listedPlans(allPlans({ programme, otherPlans })),
    [programme, otherPlans],
  );
  const run = (action: () => Promise<boolean>) => {
    onDone();
    void action();
  };
  return (
    <>
      <ul aria-label="Programmes" className="max-h-64 overflow-y-auto p-1">
        {plans.map((plan) => (
          <li key={plan.id}>
            <button
              type="button"
              data-plan={plan.name}
              aria-current={plan.id === programme.id || undefined}
              className={menuButton}
              onClick={() => run(() => switchPlan(plan.id))}
            >
              <Check
                size={14}
                aria-hidden
                className={plan.id === programme.id ? "text-accent2" : "invisible"}
              />
              <span className="min-w-0 flex-1 truncate">{plan.name}</span>
              <span className="shrink-0 text-[11px] text-[#7b849a]">
                {entries(plan.itemIds.length)}
              </span>
            </button>
          </li>
        ))}
      </ul>
      <div className="border-t border-white/[0.06] p-1">
        <button type="button" className={menuButton} onClick={() => run(() => createPlan())}>
          <Plus size={14} aria-hidden />
          Nouveau programme
        </button>
        <button
          type="button"
          className={menuButton}
          onClick={() => run(() => duplicatePlan(programme.id))}
        >
          <Copy size={14} aria-hidden />
          Dupliquer ce programme
        </button>
        <button
          type="button"
          className={`${menuButton} hover:text-live`}
          disabled={plans.length < 2}
          title={plans.length < 2 ? "Le seul programme ne peut pas être supprimé" : undefined}
          onClick={() => run(() => deletePlan(programme.id))}
        >
          <Trash2 size={14} aria-hidden />
          Supprimer ce programme
        </button>
      </div>
    </>
  );
}

export function PlanMenu() {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const onPointer = (e: PointerEvent) => {
      if (!box.current?.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", onPointer);
    box.current?.querySelector<HTMLButtonElement>("[aria-current]")?.focus();
    return () => document.removeEventListener("pointerdown", onPointer);
  }, [open]);
  // While open, the keys stay in the list: Escape would clear the screen in the room, Space and
  // the arrows would step the slides. ↑ and ↓ move along the list, Escape closes it.
  const onKeyDown = (e: KeyboardEvent) => {
    if (!open || e.ctrlKey || e.metaKey) return;
    e.stopPropagation();
    if (e.key === "Escape") setOpen(false);
    if (e.key !== "ArrowDown" && e.key !== "ArrowUp") return;
    e.preventDefault();
    const buttons = [
      ...(box.current?.querySelectorAll<HTMLButtonElement>("[data-menu] button:enabled") ?? []),
    ];
    const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
    const down = e.key === "ArrowDown";
    const next = at < 0 ? (down ? 0 : buttons.length - 1) : at + (down ? 1 : -1);
    buttons[(next + buttons.length) % buttons.length]?.focus();
  };
  return (
    <div ref={box} className="relative" onKeyDown={onKeyDown}>
      <button
        type="button"
        aria-expanded={open}
        aria-haspopup="true"
        title="Changer de programme, en créer un, le dupliquer ou le supprimer"
        className="small-caps flex cursor-pointer items-center gap-1 rounded text-[#7b849a] hover:text-white"
        onClick={() => setOpen(!open)}
      >
        Programme
        <ChevronDown size={12} aria-hidden />
      </button>
      {open && (
        <div
          role="group"
          aria-label="Programmes enregistrés"
          data-menu=""
          className="absolute top-full left-0 z-30 mt-1 w-72 rounded-xl border border-white/10 bg-[#141822] shadow-2xl"
        >
          <PlanList onDone={() => setOpen(false)} />
        </div>
      )}
    </div>
  );
}
