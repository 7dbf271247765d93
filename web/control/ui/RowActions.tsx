// The small buttons a list row shows while hovered or focused.
import type { ReactNode } from "react";

export const rowActionButton = "size-6 text-[#9aa3b5] hover:bg-white/10 hover:text-white";

export function RowActions({ children }: { children: ReactNode }) {
  return (
    <span className="absolute top-1/2 right-1.5 hidden -translate-y-1/2 gap-0.5 rounded-lg bg-[#171b25]/95 p-0.5 shadow group-focus-within:flex group-hover:flex">
      {children}
    </span>
  );
}
