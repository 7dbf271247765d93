// What the header's on-air badge and link indicator say, from the live state and the link.
import type { SyncStatus } from "../../sync/syncClient";

export type OnAirLook = "on" | "black" | "off";

/** On air is a program with blackout off; blackout reads "NOIR" even with nothing on air. */
export function onAirBadge(
  hasProgram: boolean,
  blackout: boolean,
): { look: OnAirLook; text: string } {
  if (blackout) return { look: "black", text: "NOIR" };
  return { look: hasProgram ? "on" : "off", text: "ON AIR" };
}

export function linkIndicator(
  status: SyncStatus,
  clients: number,
): { online: boolean; text: string; title: string } {
  if (status === "online") {
    return {
      online: true,
      text: String(clients),
      title: `Serveur local connecté · ${clients} écran(s)`,
    };
  }
  return {
    online: false,
    text: "local",
    title: "Serveur local injoignable : synchronisation limitée aux fenêtres de ce navigateur",
  };
}
