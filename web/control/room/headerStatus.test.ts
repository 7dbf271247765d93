import { describe, expect, it } from "vitest";
import { linkIndicator, onAirBadge } from "./headerStatus";

describe("header status", () => {
  it.each([
    { program: true, blackout: false, look: "on", text: "ON AIR" },
    { program: false, blackout: false, look: "off", text: "ON AIR" },
    { program: true, blackout: true, look: "black", text: "NOIR" },
    { program: false, blackout: true, look: "black", text: "NOIR" },
  ])("program $program, blackout $blackout → $look", ({ program, blackout, look, text }) => {
    expect(onAirBadge(program, blackout)).toEqual({ look, text });
  });

  it.each([
    { status: "online", clients: 3, online: true, text: "3" },
    { status: "connecting", clients: 0, online: false, text: "local" },
    { status: "local", clients: 2, online: false, text: "local" },
    { status: "denied", clients: 0, online: false, text: "local" },
  ] as const)("link $status", ({ status, clients, online, text }) => {
    const shown = linkIndicator(status, clients);
    expect(shown).toMatchObject({ online, text });
    expect(shown.title).toBe(
      online
        ? "Serveur local connecté · 3 écran(s)"
        : "Serveur local injoignable : synchronisation limitée aux fenêtres de ce navigateur",
    );
  });
});
