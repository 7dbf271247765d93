// Shown while this control room is on standby: another one drives the screens, or drove them and
// left. Either way nothing here reaches the screens until the operator takes over: a standby
// never starts driving the screens by itself.
import { MonitorX } from "lucide-react";
import { useControlStore } from "../store/useControlStore";

export function StandbyBanner() {
  const standby = useControlStore((s) => !s.active && s.link.status === "online");
  const otherOnAir = useControlStore((s) => s.otherOnAir);
  const takeOver = useControlStore((s) => s.takeOver);
  if (!standby) return null;
  return (
    <div
      role="alert"
      data-standby={otherOnAir ? "other" : "left"}
      className="flex shrink-0 items-center gap-3 border-b border-amber-400/30 bg-amber-400/10 px-4 py-2 text-sm text-amber-200"
    >
      <MonitorX size={17} aria-hidden className="shrink-0 text-amber-400" />
      {otherOnAir ? (
        <p className="min-w-0 flex-1">
          <strong className="font-semibold">Une autre régie pilote les écrans.</strong> Vous voyez
          ce qu'elle projette ; ce que vous faites ici n'est pas projeté et les télécommandes ne
          vous atteignent pas.
        </p>
      ) : (
        <p className="min-w-0 flex-1">
          <strong className="font-semibold">L'autre régie s'est fermée.</strong> Les écrans gardent
          ce qu'elle projetait ; prenez la main pour continuer d'ici.
        </p>
      )}
      <button type="button" className="btn-primary h-8 shrink-0 px-3" onClick={() => takeOver()}>
        Prendre la main
      </button>
    </div>
  );
}
