// The animated themes, drawn lively, as show-wide backgrounds.
import { themes } from "../../render/themes";
import { sameBackground } from "../../sync/liveState";
import { useControlStore } from "../store/useControlStore";
import { BackgroundCard } from "./BackgroundCard";
import { themeBackground } from "./mediaBackgrounds";

export function ThemeCards() {
  const current = useControlStore((s) => s.live.background);
  const chooseBackground = useControlStore((s) => s.chooseBackground);
  return (
    <div className="grid grid-cols-[repeat(auto-fill,minmax(200px,1fr))] gap-3">
      {themes.map((theme) => {
        const background = themeBackground(theme.id);
        return (
          <BackgroundCard
            key={theme.id}
            background={background}
            still={false}
            caption={theme.name}
            active={sameBackground(background, current)}
            onChoose={() => chooseBackground(background, theme.name)}
          />
        );
      })}
    </div>
  );
}
