// One output's language choice in the "Sorties" dialog.
import { languageChoices, type LanguageChoice } from "../../sync/liveState";
import type { OutputKind } from "../../sync/page/rooms";
import { useControlStore } from "../store/useControlStore";

const choiceLabels: Record<LanguageChoice, string> = {
  primary: "Langue 1",
  secondary: "Langue 2",
  both: "Les deux",
};

export function OutputLanguageSelect({ kind, title }: { kind: OutputKind; title: string }) {
  const choice = useControlStore((s) => s.live.languages?.[kind] ?? "both");
  const { setOutputLanguage } = useControlStore.getState();
  return (
    <select
      aria-label={`Langue : ${title}`}
      value={choice}
      onChange={(e) => setOutputLanguage(kind, e.target.value as LanguageChoice)}
      className="input w-auto py-1 text-xs"
    >
      {languageChoices.map((c) => (
        <option key={c} value={c}>
          {choiceLabels[c]}
        </option>
      ))}
    </select>
  );
}
