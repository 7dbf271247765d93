// The text style of a song or an announcement: its size a step or two either way, its
// alignment, and whether it stands in the centre or in the lower third of the screens.
import {
  AArrowDown,
  AArrowUp,
  PanelBottom,
  Square,
  TextAlignCenter,
  TextAlignEnd,
  TextAlignStart,
  type LucideIcon,
} from "lucide-react";
import {
  TEXT_SIZE_STEP_MAX,
  type TextAlign,
  type TextPosition,
  type TextStyle,
} from "../../sync/liveState";
import type { Item } from "../library/records";
import { useControlStore } from "../store/useControlStore";
import { IconButton } from "../ui/IconButton";

const aligns: readonly [TextAlign, string, LucideIcon][] = [
  ["left", "Aligner à gauche", TextAlignStart],
  ["center", "Centrer", TextAlignCenter],
  ["right", "Aligner à droite", TextAlignEnd],
];
const positions: readonly [TextPosition, string, LucideIcon][] = [
  ["center", "Texte au centre de l'écran", Square],
  ["lowerThird", "Texte dans le tiers bas de l'écran", PanelBottom],
];

const groupClass =
  "flex h-9 items-center gap-0.5 rounded-xl border border-white/10 bg-black/25 px-1";
const toolClass = (on: boolean) =>
  `size-7 text-[#9aa3b5] hover:bg-white/10 hover:text-white ${on ? "bg-white/12 text-white" : ""}`;

/** "Taille normale", "Taille +1", "Taille −2". */
function sizeStepLabel(step: number): string {
  if (step === 0) return "Taille normale";
  return `Taille ${step > 0 ? "+" : "−"}${Math.abs(step)}`;
}

export function TextStyleBar({ item }: { item: Item }) {
  const setItemStyle = useControlStore((s) => s.setItemStyle);
  const step = item.style?.sizeStep ?? 0;
  const align = item.style?.align ?? "center";
  const position = item.style?.position ?? "center";
  const change = (patch: TextStyle) => void setItemStyle(item.id, patch);
  return (
    <div role="group" aria-label="Style du texte" className="flex items-center gap-1.5">
      <div className={groupClass}>
        <IconButton
          label="Texte plus petit"
          icon={AArrowDown}
          size={15}
          disabled={step <= -TEXT_SIZE_STEP_MAX}
          className={toolClass(false)}
          onClick={() => change({ sizeStep: step - 1 })}
        />
        <span
          aria-live="polite"
          data-size-step={step}
          title={sizeStepLabel(step)}
          className="w-6 text-center text-xs text-[#c9cfdb] tabular-nums"
        >
          {step > 0 ? `+${step}` : step < 0 ? `−${-step}` : "0"}
        </span>
        <IconButton
          label="Texte plus grand"
          icon={AArrowUp}
          size={15}
          disabled={step >= TEXT_SIZE_STEP_MAX}
          className={toolClass(false)}
          onClick={() => change({ sizeStep: step + 1 })}
        />
      </div>
      <div className={groupClass}>
        {aligns.map(([value, label, icon]) => (
          <IconButton
            key={value}
            label={label}
            icon={icon}
            size={15}
            aria-pressed={align === value}
            className={toolClass(align === value)}
            onClick={() => change({ align: value })}
          />
        ))}
      </div>
      <div className={groupClass}>
        {positions.map(([value, label, icon]) => (
          <IconButton
            key={value}
            label={label}
            icon={icon}
            size={15}
            aria-pressed={position === value}
            className={toolClass(position === value)}
            onClick={() => change({ position: value })}
          />
        ))}
      </div>
    </div>
  );
}
