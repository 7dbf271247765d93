// "Sorties": ready-made addresses of the output pages for streaming software, with a summary of
// the relay's open HTTP interface.
import { Cast } from "lucide-react";
import { useEffect, useState } from "react";
import { DialogFrame } from "../ui/DialogFrame";
import { CopyField } from "./CopyField";
import { OutputLanguageSelect } from "./OutputLanguageSelect";
import { lanAddresses, thisComputerBase } from "./lanAddresses";
import { outputAddress } from "./outputAddress";
import { outputKindLabels } from "./outputKindLabels";
import { outputsWording } from "./outputsWording";
import { ChoiceButton } from "../ui/ChoiceButton";

const HELP_CARDS = [
  {
    title: "OBS Studio / Streamlabs",
    text: "Source → Navigateur · Largeur 1920, hauteur 1080 · décochez « Arrêter la source quand elle n'est pas visible ».",
  },
  {
    title: "vMix / Wirecast / Ecamm",
    text: "Input → Web Browser (vMix) ou Web Page (Wirecast) · 1920×1080 · la transparence Alpha est conservée.",
  },
  {
    title: "Zoom, Teams, ATEM, mélangeurs",
    text: "Utilisez la sortie Chroma vert, ou la Projection via une carte de capture / NDI (à venir).",
  },
] as const;

function withoutScheme(address: string): string {
  return address.replace(/^https?:\/\//, "");
}

export default function OutputsDialog() {
  const [wording] = useState(outputsWording);
  const [localBase] = useState(() => thisComputerBase());
  const [addresses, setAddresses] = useState<string[]>([]);
  // null: this computer; otherwise one of the network addresses.
  const [chosen, setChosen] = useState<string | null>(null);

  useEffect(() => {
    let open = true;
    void lanAddresses().then((found) => open && setAddresses(found));
    return () => {
      open = false;
    };
  }, []);

  const base = chosen ?? localBase;
  const api = wording.apiSummary(base);

  return (
    <DialogFrame
      title="Sorties pour OBS, vMix, Wirecast, Streamlabs…"
      subtitle="Sources navigateur prêtes à l'emploi : copiez l'URL, collez-la, c'est en direct."
      icon={Cast}
      wide
    >
      <div className="flex flex-col gap-5">
        {wording.baseNote !== null ? (
          <p className="rounded-xl border border-accent2/25 bg-accent2/10 px-4 py-3 text-sm text-[#c9cfdb]">
            {wording.baseNote}
          </p>
        ) : (
          <div
            className="flex flex-wrap items-center gap-2"
            role="group"
            aria-label="Logiciel de stream sur"
          >
            <span className="label mb-0 mr-1">Logiciel de stream sur</span>
            <ChoiceButton selected={chosen === null} onClick={() => setChosen(null)}>
              cet ordinateur
            </ChoiceButton>
            {addresses.map((address) => (
              <ChoiceButton
                key={address}
                selected={chosen === address}
                onClick={() => setChosen(address)}
              >
                autre PC · {withoutScheme(address)}
              </ChoiceButton>
            ))}
          </div>
        )}

        <ul className="flex flex-col gap-2" aria-label="Sorties">
          {outputKindLabels.map(({ kind, title, hint }) => (
            <li
              key={kind}
              data-output-kind={kind}
              className="glass grid items-center gap-3 px-4 py-3 md:grid-cols-[minmax(0,2fr)_minmax(0,3fr)]"
            >
              <div className="min-w-0">
                <div className="font-display text-sm font-semibold text-white">{title}</div>
                <div className="text-xs text-[#9aa3b5]">{hint}</div>
                <div className="mt-1">
                  <OutputLanguageSelect kind={kind} title={title} />
                </div>
              </div>
              <CopyField value={outputAddress(kind, base)} />
            </li>
          ))}
        </ul>

        <div className="grid gap-3 md:grid-cols-3">
          {HELP_CARDS.map((card) => (
            <section
              key={card.title}
              className="rounded-xl border border-white/8 bg-white/[0.03] px-4 py-3"
            >
              <h3 className="text-sm font-semibold text-white">{card.title}</h3>
              <p className="mt-1 text-xs leading-relaxed text-[#9aa3b5]">{card.text}</p>
            </section>
          ))}
        </div>

        <section
          className="rounded-xl border border-accent/25 bg-accent/[0.07] px-4 py-3"
          aria-label="API ouverte"
        >
          <h3 className="text-sm font-semibold text-white">
            API ouverte (Stream Deck, Bitfocus Companion, scripts)
          </h3>
          <div
            className="mt-2 font-mono text-xs leading-relaxed break-all whitespace-pre-wrap text-[#c9cfdb]"
            data-api-summary=""
          >
            <p>
              {api.intro.map((part, i) =>
                part.code ? (
                  <code key={i} className="text-accent2">
                    {part.text}
                  </code>
                ) : (
                  <span key={i}>{part.text}</span>
                ),
              )}
            </p>
            {api.lines.map((line, i) => (
              <p key={i}>{line}</p>
            ))}
          </div>
        </section>
      </div>
    </DialogFrame>
  );
}
