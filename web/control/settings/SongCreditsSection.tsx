// "Crédits des chants": on which slides a song's credits show, and the church's licence number
// added after them. The placement applies at once; the licence when it is saved.
import { Copyright } from "lucide-react";
import { useState } from "react";
import { creditPlacements, LICENCE_MAX_CHARS, type CreditPlacement } from "../library/songCredits";
import { useControlStore } from "../store/useControlStore";
import { SettingsSection } from "../ui/SettingsSection";

const placementLabels: Readonly<Record<CreditPlacement, string>> = {
  first: "Sur la première diapositive",
  last: "Sur la dernière diapositive",
  every: "Sur chaque diapositive",
  none: "Ne pas afficher",
};

export function SongCreditsSection() {
  const placement = useControlStore((s) => s.creditPrefs.placement);
  const setCreditPrefs = useControlStore((s) => s.setCreditPrefs);
  const notify = useControlStore((s) => s.notify);
  const [licence, setLicence] = useState(() => useControlStore.getState().creditPrefs.licence);
  return (
    <SettingsSection title="Crédits des chants" icon={Copyright}>
      <p className="mb-3 text-sm text-[#9aa3b5]">
        Auteurs, copyright, n° CCLI et recueil, en petit au bas de la projection et du stream, et
        dans les exports.
      </p>
      <form
        className="flex flex-col gap-3"
        onSubmit={(event) => {
          event.preventDefault();
          setCreditPrefs({ licence });
          notify("Licence enregistrée");
        }}
      >
        <label>
          <span className="label">Afficher les crédits</span>
          <select
            className="input"
            value={placement}
            onChange={(e) => setCreditPrefs({ placement: e.target.value as CreditPlacement })}
          >
            {creditPlacements.map((p) => (
              <option key={p} value={p}>
                {placementLabels[p]}
              </option>
            ))}
          </select>
        </label>
        <label>
          <span className="label">N° de licence CCLI de l'église</span>
          <input
            className="input"
            value={licence}
            maxLength={LICENCE_MAX_CHARS}
            placeholder="Ex. 1234567"
            onChange={(e) => setLicence(e.target.value)}
          />
        </label>
        <p className="text-xs text-[#7b849a]">
          Ajouté après les crédits : « Licence CCLI n° {licence.trim() || "…"} ».
        </p>
        <div>
          <button type="submit" className="btn-primary">
            Enregistrer la licence
          </button>
        </div>
      </form>
    </SettingsSection>
  );
}
