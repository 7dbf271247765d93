// The plain colours, as show-wide backgrounds.
import { sameBackground } from "../../sync/liveState";
import { useControlStore } from "../store/useControlStore";
import { colorBackground, solidColors } from "./mediaBackgrounds";

export function ColorSwatches() {
  const current = useControlStore((s) => s.live.background);
  const chooseBackground = useControlStore((s) => s.chooseBackground);
  return (
    <div className="flex flex-wrap gap-3">
      {solidColors.map((color) => {
        const background = colorBackground(color);
        const active = sameBackground(background, current);
        return (
          <button
            key={color}
            type="button"
            aria-label={color}
            title={color}
            aria-pressed={active}
            data-active={active || undefined}
            onClick={() => chooseBackground(background, color)}
            style={{ background: color }}
            className={`size-11 rounded-xl border transition-transform hover:scale-105 ${
              active ? "select-glow border-accent" : "border-white/15"
            }`}
          />
        );
      })}
    </div>
  );
}
