import { useState, type FormEvent } from "react";
import { LogoMark } from "../render/LogoMark";
import { saveServerBase } from "../sync/serverBase";
import { serverBaseFromAddress } from "./serverAddress";

const PREFILLED_ADDRESS = "http://192.168.1.";

type Props = {
  /** The address stored now, offered for editing; it stays stored until another is confirmed. */
  current?: string;
  /** Back to the remote on the stored address; absent when there is none. */
  onCancel?: () => void;
};

/** Asks the native app for the local relay's address; the page reloads once one is stored. */
export function ServerAddressScreen({ current, onCancel }: Props) {
  const [address, setAddress] = useState(current || PREFILLED_ADDRESS);
  const [error, setError] = useState<string | null>(null);

  const connect = (event: FormEvent) => {
    event.preventDefault();
    const result = serverBaseFromAddress(address);
    if (!result.ok) {
      setError(result.message);
      return;
    }
    saveServerBase(result.base);
    window.location.reload();
  };

  return (
    <main className="flex min-h-full flex-col items-center justify-center gap-6 bg-page p-6 text-center">
      <LogoMark size={64} />
      <h1 className="font-display text-2xl font-semibold">TaveluneLive Remote</h1>
      <p className="max-w-[20rem] text-sm text-[#a3abbd]">
        Saisissez l'adresse affichée dans la régie (bouton « Connecter un mobile »), sur le même
        Wi-Fi.
      </p>
      <form className="flex w-full flex-col gap-6" onSubmit={connect} noValidate>
        <div className="flex flex-col gap-3">
          <input
            className="input text-center text-base"
            type="text"
            inputMode="url"
            autoCapitalize="none"
            autoCorrect="off"
            autoComplete="off"
            spellCheck={false}
            aria-label="Adresse du serveur"
            aria-invalid={error !== null}
            aria-describedby={error ? "server-address-error" : undefined}
            value={address}
            onChange={(e) => {
              setAddress(e.target.value);
              setError(null);
            }}
          />
          {error && (
            <p
              id="server-address-error"
              role="alert"
              className="rounded-xl border border-live/40 bg-live/10 px-3 py-2 text-sm text-[#ffe4e6]"
            >
              {error}
            </p>
          )}
        </div>
        <div className="flex flex-col gap-3">
          <button type="submit" className="btn-primary w-full py-3 text-base">
            Se connecter
          </button>
          {onCancel && (
            <button type="button" className="btn-ghost w-full py-3 text-base" onClick={onCancel}>
              Annuler
            </button>
          )}
        </div>
      </form>
    </main>
  );
}
