// What the "Sorties" dialog says about where its addresses work, for the page's mode.
import { currentRoomId, isCloudMode, savedKeys } from "../../sync/page/rooms";
import { cloudApiSummary, localApiSummary, type ApiSummary } from "./apiSummary";

export type OutputsWording = {
  /** Shown instead of the buttons that choose the computer running the streaming software. */
  baseNote: string | null;
  apiSummary(base: string): ApiSummary;
};

export const localOutputsWording: OutputsWording = {
  baseNote: null,
  apiSummary: localApiSummary,
};

/** In a cloud room every address is a room link with the read-only view key, whatever the base. */
export function cloudOutputsWording(
  origin: string,
  roomId: string,
  remoteKey?: string,
): OutputsWording {
  return {
    baseNote:
      "Ces liens fonctionnent depuis n'importe quel ordinateur connecté à Internet. Ils ne permettent que d'afficher (clé de lecture seule).",
    apiSummary: () => cloudApiSummary(origin, roomId, remoteKey),
  };
}

/** The one place that picks the wording by the page's mode. */
export function outputsWording(): OutputsWording {
  if (!isCloudMode()) return localOutputsWording;
  return cloudOutputsWording(location.origin, currentRoomId() ?? "", savedKeys().remote);
}
