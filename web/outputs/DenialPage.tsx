// Shown instead of the output when the relay refused this link's key.
import { DISPLAY_FONT } from "../render/typography";

export function DenialPage() {
  return (
    <div
      data-denied=""
      style={{
        position: "fixed",
        inset: 0,
        display: "flex",
        flexDirection: "column",
        alignItems: "center",
        justifyContent: "center",
        gap: 12,
        padding: 32,
        background: "#0b0d12",
        color: "#c9cfdb",
        textAlign: "center",
        cursor: "auto",
      }}
    >
      <h1 style={{ margin: 0, fontFamily: DISPLAY_FONT, fontSize: "1.5rem", fontWeight: 600 }}>
        Lien de sortie invalide
      </h1>
      <p style={{ margin: 0, maxWidth: "28rem", fontSize: "0.875rem", color: "#7b849a" }}>
        La clé de ce lien est absente ou a été changée. Copiez à nouveau l&apos;URL depuis la régie
        (Sorties).
      </p>
    </div>
  );
}
