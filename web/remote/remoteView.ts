// What the remote shows, decided from the live state and the connection alone.
import { musicLabel } from "../music/songMusic";
import type { LiveState, TimerAction } from "../sync/liveState";
import type { SyncStatus } from "../sync/syncClient";

const NO_ITEM_TITLE = "Aucun élément en direct";
export const NO_ITEM_HINT = "Lancez un élément depuis la régie.";
const EMPTY_EXCERPT = "—";

export const bannerTexts = {
  denied:
    "Lien de télécommande invalide ou révoqué : scannez à nouveau le QR Code affiché par la régie.",
  noControl:
    "La régie est fermée : seuls Effacer, Noir, Logo, le message et le chrono fonctionnent.",
  unreachable: "Le serveur ne répond pas : son adresse a peut-être changé.",
} as const;

/** How long the relay may stay out of reach before the app offers to change its address. */
const UNREACHABLE_OFFER_MS = 10_000;

export type RemoteBanner = keyof typeof bannerTexts;

/** On air: a slide is on the program and the projector is not veiled. */
export function isOnAir(state: Pick<LiveState, "program" | "blackout">): boolean {
  return state.program !== null && !state.blackout;
}

/** Zero-based position of the live slide in the item's list, or none after a clear. */
export function liveSlidePosition(state: Pick<LiveState, "item" | "index">): number | undefined {
  const count = state.item?.slides.length ?? 0;
  return state.index >= 0 && state.index < count ? state.index : undefined;
}

export type ConnectionIndicator = { icon: "wifi" | "wifi-off"; tone: "green" | "amber" | "red" };

export function connectionIndicator(
  status: SyncStatus,
  controlConnected: boolean,
): ConnectionIndicator {
  if (status !== "online") return { icon: "wifi-off", tone: "red" };
  return { icon: "wifi", tone: controlConnected ? "green" : "amber" };
}

export function remoteBanner(status: SyncStatus, controlConnected: boolean): RemoteBanner | null {
  if (status === "denied") return "denied";
  if (status === "online" && !controlConnected) return "noControl";
  return null;
}

/** Stepping and going to a slide need a control room: the relay does neither by itself. */
export function canStep(status: SyncStatus, controlConnected: boolean): boolean {
  return remoteBanner(status, controlConnected) !== "noControl";
}

/**
 * Whether to offer another server address: the relay has been out of reach since
 * `unreachableSince` (null while it answers) for at least `UNREACHABLE_OFFER_MS`.
 */
export function offersServerChange(unreachableSince: number | null, now: number): boolean {
  return unreachableSince !== null && now - unreachableSince >= UNREACHABLE_OFFER_MS;
}

/** The header's first line: the control room's current plan, or the app's name before one. */
export function headerName(state: Pick<LiveState, "plan">): string {
  return state.plan || "TaveluneLive";
}

export function itemTitle(state: Pick<LiveState, "item">): string {
  return state.item?.title ?? NO_ITEM_TITLE;
}

export function slideHeading(position: number, label: string): string {
  return `${position + 1}. ${label}`;
}

export function excerptOrDash(excerpt: string): string {
  return excerpt === "" ? EMPTY_EXCERPT : excerpt;
}

export function withdrawLabel(message: string): string {
  return `Retirer « ${message} »`;
}

/** The timer button toggles: a running timer is paused, any other one started. */
export function timerToggle(running: boolean): { label: string; action: TimerAction } {
  return running ? { label: "Pause", action: "stop" } : { label: "Démarrer", action: "start" };
}

/**
 * The key of the song on air as the band reads it, when it has chords or a key; "—" when its
 * chords name none, undefined for anything else (no key row then).
 */
export function liveSongKey(state: Pick<LiveState, "item" | "program">): string | undefined {
  const music = state.item?.music;
  const firstChord = state.program?.text.chords?.[0]?.chord;
  if (!music && firstChord === undefined) return undefined;
  return musicLabel(music, firstChord) ?? "—";
}
