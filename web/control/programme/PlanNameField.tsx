// The current plan's name in the programme header, edited in place: Enter or leaving the field
// keeps it, Escape gives the old one back, a blank name is refused.
import { useRef, useState } from "react";
import { PLAN_NAME_MAX_CHARS } from "../library/records";
import { planName } from "../library/servicePlans";
import { useControlStore } from "../store/useControlStore";

function NameInput({ id, name }: { id: string; name: string }) {
  const renamePlan = useControlStore((s) => s.renamePlan);
  const [typed, setTyped] = useState(name);
  const cancelled = useRef(false);
  return (
    <input
      aria-label="Nom du programme"
      value={typed}
      maxLength={PLAN_NAME_MAX_CHARS}
      onChange={(e) => setTyped(e.target.value)}
      onKeyDown={(e) => {
        if (e.key === "Enter") e.currentTarget.blur();
        if (e.key === "Escape") cancelled.current = true;
      }}
      onFocus={() => (cancelled.current = false)}
      onBlur={() => {
        if (cancelled.current) setTyped(name);
        // As kept (spaces trimmed), or the old name when refused.
        else
          void renamePlan(id, typed).then((renamed) => setTyped(renamed ? planName(typed) : name));
      }}
      className="-ml-1.5 w-full min-w-0 truncate rounded-lg border border-transparent bg-transparent px-1.5 py-0 font-display text-[15px] font-semibold text-white outline-none hover:border-white/10 focus:border-accent focus:bg-black/25"
    />
  );
}

export function PlanNameField() {
  const id = useControlStore((s) => s.programme.id);
  const name = useControlStore((s) => s.programme.name);
  // Rebuilt when another plan is shown or the name changed elsewhere (an undo, the palette).
  return <NameInput key={`${id}:${name}`} id={id} name={name} />;
}
