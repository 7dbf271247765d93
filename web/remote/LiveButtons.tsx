import { motion } from "framer-motion";
import {
  ChevronLeft,
  ChevronRight,
  ChevronsLeft,
  ChevronsRight,
  Eraser,
  Moon,
  Sparkles,
  type LucideIcon,
} from "lucide-react";
import { tap } from "./tap";

const PRESSED_TRANSPORT = { scale: 0.96 };
const PRESSED_TOGGLE = { scale: 0.95 };

type TransportProps = { disabled: boolean; onPrev: () => void; onNext: () => void };

/**
 * The two large step buttons: what a volunteer presses most, under the thumb. Disabled while no
 * control room is there to step.
 */
export function TransportButtons({ disabled, onPrev, onNext }: TransportProps) {
  const base = "h-20 flex-1 rounded-2xl text-lg";
  const pressed = disabled ? undefined : PRESSED_TRANSPORT;
  return (
    <div className="flex gap-3">
      <motion.button
        type="button"
        className={`btn-soft ${base}`}
        disabled={disabled}
        whileTap={pressed}
        onClick={tap(onPrev)}
      >
        <ChevronLeft size={24} aria-hidden />
        Précédent
      </motion.button>
      <motion.button
        type="button"
        className={`btn-primary ${base}`}
        disabled={disabled}
        whileTap={pressed}
        onClick={tap(onNext)}
      >
        Suivant
        <ChevronRight size={24} aria-hidden />
      </motion.button>
    </div>
  );
}

type ItemProps = { disabled: boolean; onPrevItem: () => void; onNextItem: () => void };

/** Jumps to the previous or next programme item's first slide, below the step buttons. */
export function ItemButtons({ disabled, onPrevItem, onNextItem }: ItemProps) {
  const base =
    "btn-soft flex h-11 flex-1 items-center justify-center gap-1 rounded-2xl px-2 text-[13px] whitespace-nowrap";
  return (
    <div className="flex gap-3">
      <button type="button" className={base} disabled={disabled} onClick={tap(onPrevItem)}>
        <ChevronsLeft size={18} aria-hidden />
        Élément précédent
      </button>
      <button type="button" className={base} disabled={disabled} onClick={tap(onNextItem)}>
        Élément suivant
        <ChevronsRight size={18} aria-hidden />
      </button>
    </div>
  );
}

// `active` is left out for Effacer, which is an action rather than a switch.
type ToggleProps = { label: string; icon: LucideIcon; active?: boolean; onPress: () => void };

function ToggleButton({ label, icon: Icon, active, onPress }: ToggleProps) {
  return (
    <motion.button
      type="button"
      aria-pressed={active}
      className={
        "flex h-16 flex-1 flex-col items-center justify-center gap-1 rounded-2xl border text-xs font-medium transition-colors " +
        (active
          ? "border-white/30 bg-white text-[#0b0d12]"
          : "border-white/[0.07] bg-white/[0.04] text-[#c9cfdb]")
      }
      whileTap={PRESSED_TOGGLE}
      onClick={tap(onPress)}
    >
      <Icon size={20} aria-hidden />
      {label}
    </motion.button>
  );
}

type ScreenProps = {
  blackout: boolean;
  logo: boolean;
  onClear: () => void;
  onBlackout: () => void;
  onLogo: () => void;
};

/** Effacer, Noir and Logo; the last two light up while the state has them set. */
export function ScreenButtons({ blackout, logo, onClear, onBlackout, onLogo }: ScreenProps) {
  return (
    <div className="flex gap-2">
      <ToggleButton label="Effacer" icon={Eraser} onPress={onClear} />
      <ToggleButton label="Noir" icon={Moon} active={blackout} onPress={onBlackout} />
      <ToggleButton label="Logo" icon={Sparkles} active={logo} onPress={onLogo} />
    </div>
  );
}
