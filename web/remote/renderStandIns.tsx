// TEMPORARY stand-ins until web/render/ provides StagePreview, MainComposition and LogoMark;
// delete this file once they land.
import type { ReactNode } from "react";
import type { LiveState } from "../sync/liveState";

export function LogoMark({ size = 32 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 64 64" aria-hidden>
      <rect x="2" y="2" width="60" height="60" rx="16" fill="#0f1219" stroke="#8b6cff" />
    </svg>
  );
}

export function StagePreview({ children }: { children: ReactNode }) {
  return <div className="relative aspect-video w-full overflow-hidden rounded-xl">{children}</div>;
}

export function MainComposition({ state }: { state: LiveState; now: number; still?: boolean }) {
  return (
    <div className="absolute inset-0 flex items-center justify-center bg-[#070912] p-4 text-center text-sm text-white">
      {state.blackout ? "" : state.program?.text.lines.join(" / ")}
    </div>
  );
}
