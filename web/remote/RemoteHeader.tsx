import { ServerCog, Wifi, WifiOff } from "lucide-react";
import { useRef } from "react";
import { LogoMark } from "../render/LogoMark";
import type { ConnectionIndicator } from "./remoteView";
import { useHaloScale } from "./useHaloScale";

/** How far the "ON AIR" pill's halo grows beyond it at its widest. */
const ON_AIR_HALO_PX = 7;

const toneClass: Record<ConnectionIndicator["tone"], string> = {
  green: "text-[#00d294]",
  amber: "text-[#fcbb00]",
  red: "text-live",
};

const connectionLabel: Record<ConnectionIndicator["tone"], string> = {
  green: "Connecté à la régie",
  amber: "Serveur joint, régie fermée",
  red: "Hors ligne",
};

type Props = {
  /** The current plan's name, or the app's. */
  name: string;
  title: string;
  onAir: boolean;
  connection: ConnectionIndicator;
  /** Given inside the native app, where the server address is the app's own setting. */
  onChangeServer?: () => void;
};

export function RemoteHeader({ name, title, onAir, connection, onChangeServer }: Props) {
  const Icon = connection.icon === "wifi" ? Wifi : WifiOff;
  const pill = useRef<HTMLSpanElement>(null);
  useHaloScale(pill, ON_AIR_HALO_PX);
  return (
    <header className="flex items-center gap-3">
      <LogoMark size={28} />
      <div className="min-w-0 flex-1">
        <div
          className="truncate font-display text-[15px] leading-tight font-semibold"
          data-testid="remote-plan"
        >
          {name}
        </div>
        <div className="truncate text-xs text-[#7b849a]" data-testid="remote-item-title">
          {title}
        </div>
      </div>
      <span
        ref={pill}
        data-testid="on-air"
        data-on={onAir}
        className={
          "flex shrink-0 items-center gap-1.5 rounded-full px-2.5 py-1 text-[11px] font-bold tracking-[0.05em] " +
          (onAir ? "remote-onair-pulse bg-live text-white" : "bg-white/5 text-[#7b849a]")
        }
      >
        <span
          className={"size-1.5 rounded-full " + (onAir ? "bg-white" : "bg-[#7b849a]")}
          aria-hidden
        />
        ON AIR
      </span>
      <Icon
        size={16}
        className={"shrink-0 " + toneClass[connection.tone]}
        role="img"
        aria-label={connectionLabel[connection.tone]}
        data-testid="connection"
        data-tone={connection.tone}
      />
      {onChangeServer && (
        <button
          type="button"
          className="btn-ghost -mr-2 size-9 shrink-0 p-0"
          aria-label="Changer de serveur"
          title="Changer de serveur"
          onClick={onChangeServer}
        >
          <ServerCog size={18} aria-hidden />
        </button>
      )}
    </header>
  );
}
