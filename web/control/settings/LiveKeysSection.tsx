// "Antenne": whether a click sends a slide or a background on air at once or prepares it in the
// preview first, and what a presentation clicker's Page Up / Page Down step through.
import { RadioTower } from "lucide-react";
import type { PageKeySteps } from "../library/roomPrefs";
import { useControlStore } from "../store/useControlStore";
import { SettingsSection } from "../ui/SettingsSection";
import { ChoiceButton } from "../ui/ChoiceButton";

const PAGE_KEY_CHOICES: readonly [PageKeySteps, string][] = [
  ["slide", "diapositive"],
  ["item", "élément"],
];

export function LiveKeysSection() {
  // What the live record says, so the choice shows what the room does right now.
  const previewFirst = useControlStore((s) => s.live.preview !== undefined);
  const pageKeys = useControlStore((s) => s.roomPrefs.pageKeys);
  const setRoomPrefs = useControlStore((s) => s.setRoomPrefs);
  return (
    <SettingsSection title="Antenne" icon={RadioTower}>
      <div className="flex flex-col gap-3 text-sm text-[#c9cfdb]">
        <div
          role="group"
          aria-label="Clic sur une diapositive ou un fond"
          className="flex flex-col gap-1.5"
        >
          <div className="flex flex-wrap items-center gap-2">
            <span>Clic sur une diapositive ou un fond :</span>
            <ChoiceButton
              selected={!previewFirst}
              onClick={() => setRoomPrefs({ previewFirst: false })}
            >
              Direct
            </ChoiceButton>
            <ChoiceButton
              selected={previewFirst}
              onClick={() => setRoomPrefs({ previewFirst: true })}
            >
              Aperçu
            </ChoiceButton>
          </div>
          <p className="text-xs text-[#7b849a]">
            Aperçu : le clic, les chiffres 1 à 9 et la télécommande préparent la diapositive à côté
            de « Suivant » ; Entrée ou « Envoyer » la met à l'antenne.
          </p>
        </div>
        <div
          role="group"
          aria-label="Télécommande de présentation : PgUp/PgDn = diapositive / élément"
          className="flex flex-wrap items-center gap-2"
        >
          <span>Télécommande de présentation : PgUp/PgDn =</span>
          {PAGE_KEY_CHOICES.map(([steps, label]) => (
            <ChoiceButton
              key={steps}
              selected={pageKeys === steps}
              onClick={() => setRoomPrefs({ pageKeys: steps })}
            >
              {label}
            </ChoiceButton>
          ))}
        </div>
      </div>
    </SettingsSection>
  );
}
