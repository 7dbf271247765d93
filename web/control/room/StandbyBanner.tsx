// Shown while the relay keeps another control room on air: what the operator does here does not
// reach the screens until this room takes over.
import { MonitorX } from "lucide-react";
import { useControlStore } from "../library/useControlStore";

export function StandbyBanner() {
  const standby = useControlStore((s) => !s.active && s.link.status === "online");
  const takeOver = useControlStore((s) => s.takeOver);
  if (!standby) return null;
  return (
    <div
      role="alert"
      data-standby=""
      className="flex shrink-0 items-center gap-3 border-b border-amber-400/30 bg-amber-400/10 px-4 py-2 text-sm text-amber-200"
    >
      <MonitorX size={17} aria-hidden className="shrink-0 text-amber-400" />
      <p className="min-w-0 flex-1">
        <strong className="font-semibold">Une autre régie pilote les écrans.</strong> Ce que vous
        faites ici n'est pas projeté et les télécommandes ne vous atteignent pas.
      </p>
      <button type="button" className="btn-primary h-8 shrink-0 px-3" onClick={() => takeOver()}>
        Prendre la main
      </button>
    </div>
  );
}
