// The live column's transport and its three screen switches, with the keys the room actions give
// them.
import { ChevronLeft, ChevronRight, Eraser, Moon, Sparkles, type LucideIcon } from "lucide-react";
import { roomAction, type RoomActionName } from "../actions/roomActions";
import { useControlStore } from "../store/useControlStore";

const hintOf = (name: RoomActionName) => roomAction(name).hint ?? "";

function BigButton({
  label,
  hint,
  icon: Icon,
  on = false,
  onClick,
}: {
  label: string;
  hint: string;
  icon: LucideIcon;
  on?: boolean;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      aria-pressed={on}
      onClick={onClick}
      className={`relative flex h-[68px] cursor-pointer [@media(max-height:820px)]:h-[54px] flex-col items-center justify-center gap-1 rounded-2xl border text-sm font-semibold transition-colors ${
        on
          ? "border-white bg-white text-[#0b0d12]"
          : "border-white/10 bg-white/[0.05] text-[#e8ebf2] hover:bg-white/[0.1]"
      }`}
    >
      <Icon size={19} aria-hidden />
      {label}
      <kbd
        aria-hidden
        className={`absolute top-1.5 right-2 text-[10px] font-medium ${on ? "text-[#0b0d12]/60" : "text-[#7b849a]"}`}
      >
        {hint}
      </kbd>
    </button>
  );
}

export function LiveButtons() {
  const blackout = useControlStore((s) => s.live.blackout);
  const logo = useControlStore((s) => s.live.logo);
  const { prev, next, clear, toggleBlackout, toggleLogo } = useControlStore.getState();
  return (
    <div className="flex flex-col gap-2">
      <div className="grid grid-cols-2 gap-2">
        <button
          type="button"
          className="btn-soft h-12 [@media(max-height:820px)]:h-10"
          onClick={() => prev()}
        >
          <ChevronLeft size={18} aria-hidden />
          Précédent
        </button>
        <button
          type="button"
          className="btn-primary h-12 [@media(max-height:820px)]:h-10"
          onClick={() => next()}
        >
          Suivant
          <ChevronRight size={18} aria-hidden />
        </button>
      </div>
      <div className="grid grid-cols-3 gap-2">
        <BigButton label="Effacer" hint={hintOf("clear")} icon={Eraser} onClick={() => clear()} />
        <BigButton
          label="Noir"
          hint={hintOf("blackout")}
          icon={Moon}
          on={blackout}
          onClick={() => toggleBlackout()}
        />
        <BigButton
          label="Logo"
          hint={hintOf("logo")}
          icon={Sparkles}
          on={logo}
          onClick={() => toggleLogo()}
        />
      </div>
    </div>
  );
}
