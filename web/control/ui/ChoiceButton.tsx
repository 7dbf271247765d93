// One pill of a row of choices, pressed while it is the chosen one.
import type { ReactNode } from "react";

export function ChoiceButton({
  selected,
  onClick,
  children,
}: {
  selected: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={onClick}
      className={`rounded-full border px-3 py-1.5 text-xs font-semibold transition-colors ${
        selected
          ? "border-accent bg-accent/25 text-white"
          : "border-white/10 bg-white/[0.04] text-[#c9cfdb] hover:bg-white/[0.08]"
      }`}
    >
      {children}
    </button>
  );
}
