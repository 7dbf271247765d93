// "Église / événement": the name and the welcome line shown by the logo screen, saved only when
// "Enregistrer" is pressed.
import { Church } from "lucide-react";
import { useState } from "react";
import { useControlStore } from "../store/useControlStore";
import { SettingsSection } from "../ui/SettingsSection";

export function IdentitySection() {
  const setBrand = useControlStore((s) => s.setBrand);
  const notify = useControlStore((s) => s.notify);
  // Read once when the dialog opens; unsaved edits go with it.
  const [brand] = useState(() => useControlStore.getState().live.brand);
  const [name, setName] = useState(brand.name);
  const [tagline, setTagline] = useState(brand.tagline);
  return (
    <SettingsSection title="Église / événement" icon={Church}>
      <p className="mb-3 text-sm text-[#9aa3b5]">Affichés par l'écran Logo (touche L).</p>
      <form
        className="flex flex-col gap-3"
        onSubmit={(event) => {
          event.preventDefault();
          setBrand(name, tagline);
          notify("Identité enregistrée");
        }}
      >
        <label>
          <span className="label">Nom</span>
          <input className="input" value={name} onChange={(e) => setName(e.target.value)} />
        </label>
        <label>
          <span className="label">Slogan / message d'accueil</span>
          <input className="input" value={tagline} onChange={(e) => setTagline(e.target.value)} />
        </label>
        <div>
          <button type="submit" className="btn-primary">
            Enregistrer
          </button>
        </div>
      </form>
    </SettingsSection>
  );
}
