// "Connecter un mobile": a QR code of the phone remote, of the stage display or of the follow page,
// on one of the network addresses the relay reports.
import {
  Captions,
  Loader2,
  MonitorSmartphone,
  Smartphone,
  TriangleAlert,
  type LucideIcon,
} from "lucide-react";
import { useEffect, useState } from "react";
import { DialogFrame } from "../ui/DialogFrame";
import { CopyField } from "../outputs/CopyField";
import { lanAddresses } from "../outputs/lanAddresses";
import { connectLink, type ConnectTarget } from "./connectLink";
import { connectWording, NO_ADDRESS_WARNING, TARGET_STEP, targetNote } from "./connectWording";
import { latestOnly, qrImage } from "./qrImage";
import { qrPanel } from "./qrPanel";

type QrShown = { link: string; src: string };
/** An encoding's result: no image when it failed. */
type Encoded = { link: string; src: string | null };

export default function ConnectDialog() {
  const [wording] = useState(connectWording);
  const [addresses, setAddresses] = useState<string[] | null>(null);
  const [index, setIndex] = useState(0);
  const [target, setTarget] = useState<ConnectTarget>("remote");
  const [qr, setQr] = useState<QrShown | null>(null);
  const [failedLink, setFailedLink] = useState<string | null>(null);
  const [encoder] = useState(() =>
    latestOnly<Encoded>(({ link, src }) =>
      src === null ? setFailedLink(link) : setQr({ link, src }),
    ),
  );

  useEffect(() => {
    let open = true;
    void lanAddresses().then((found) => open && setAddresses(found));
    return () => {
      open = false;
    };
  }, []);

  const link = connectLink(addresses, index, target);

  useEffect(() => {
    if (link === null) return;
    encoder.run(() =>
      qrImage(link).then(
        (src) => ({ link, src }),
        () => ({ link, src: null }),
      ),
    );
  }, [link, encoder]);
  useEffect(() => () => encoder.cancel(), [encoder]);

  const panel = qrPanel({
    addressesLoaded: addresses !== null,
    link,
    imageLink: qr?.link ?? null,
    failedLink,
  });

  return (
    <DialogFrame title="Connecter un mobile" subtitle={wording.subtitle} icon={Smartphone}>
      <div className="grid gap-5 sm:grid-cols-[300px_minmax(0,1fr)]">
        <div className="flex min-w-0 flex-col items-center gap-2">
          <div
            className="grid aspect-square w-full max-w-[300px] place-items-center overflow-hidden rounded-2xl bg-white p-3 text-center text-sm font-medium text-[#0b0d12]"
            data-qr-panel=""
          >
            {panel === "loading" ? (
              <Loader2 size={28} className="animate-spin text-[#7b849a]" aria-label="Chargement" />
            ) : panel === "image" && qr ? (
              <img
                src={qr.src}
                alt={`QR code ${qr.link}`}
                className="size-full object-contain"
                data-qr-link={qr.link}
              />
            ) : (
              "Serveur local injoignable"
            )}
          </div>
          {link !== null && (
            <p
              className="w-full max-w-[300px] text-center font-mono text-[11px] break-all text-[#9aa3b5]"
              data-printed-link=""
            >
              {link}
            </p>
          )}
        </div>

        <div className="flex min-w-0 flex-col gap-4">
          <div
            className="grid grid-cols-3 gap-1 rounded-xl border border-white/8 bg-black/25 p-1"
            role="group"
            aria-label="Appareil"
          >
            <TargetButton
              icon={Smartphone}
              selected={target === "remote"}
              onClick={() => setTarget("remote")}
            >
              {" Télécommande"}
            </TargetButton>
            <TargetButton
              icon={MonitorSmartphone}
              selected={target === "stage"}
              onClick={() => setTarget("stage")}
            >
              {" Retour scène"}
            </TargetButton>
            <TargetButton
              icon={Captions}
              selected={target === "follow"}
              onClick={() => setTarget("follow")}
            >
              {" Suivre les paroles"}
            </TargetButton>
          </div>

          <ol className="flex flex-col gap-1.5 text-sm text-[#c9cfdb]">
            <li>
              {"1. "}
              {wording.networkStep.map((part, i) =>
                part.bold ? (
                  <strong key={i} className="text-white">
                    {part.text}
                  </strong>
                ) : (
                  <span key={i}>{part.text}</span>
                ),
              )}
            </li>
            <li>2. Ouvrez l'appareil photo et visez le QR Code.</li>
            <li>3. {TARGET_STEP[target]}</li>
          </ol>

          {addresses !== null && addresses.length >= 2 && (
            <label className="flex flex-col gap-1">
              <span className="label mb-0">Réseau</span>
              <select
                className="input"
                value={index}
                onChange={(e) => setIndex(Number(e.currentTarget.value))}
              >
                {addresses.map((address, i) => (
                  <option key={address} value={i}>
                    {address}
                  </option>
                ))}
              </select>
            </label>
          )}

          {link !== null && <CopyField value={link} />}

          {addresses !== null && addresses.length === 0 && (
            <p
              className="flex gap-2 rounded-xl border border-amber-400/30 bg-amber-400/10 px-3 py-2 text-xs text-amber-100"
              role="alert"
            >
              <TriangleAlert size={15} className="mt-px shrink-0 text-amber-400" aria-hidden />
              {NO_ADDRESS_WARNING}
            </p>
          )}

          <p className="mt-auto text-xs text-[#7b849a]">{targetNote(wording, target)}</p>
        </div>
      </div>
    </DialogFrame>
  );
}

function TargetButton({
  icon: Icon,
  selected,
  onClick,
  children,
}: {
  icon: LucideIcon;
  selected: boolean;
  onClick: () => void;
  children: string;
}) {
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={onClick}
      className={`flex flex-col items-center justify-center gap-1 rounded-lg px-1.5 py-2 text-center text-[13px] leading-tight font-semibold transition-colors ${
        selected ? "bg-white/10 text-white" : "text-[#9aa3b5] hover:text-[#e8ebf2]"
      }`}
    >
      <Icon size={15} aria-hidden />
      {children}
    </button>
  );
}
