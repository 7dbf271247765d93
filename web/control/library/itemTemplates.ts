// New items as the control room creates them: from pasted lyrics, from a Bible reference, and
// the blank announcement and countdown the editor starts from.

import type { DualLayout } from "../../sync/liveState";
import { demoBibles } from "../bible/demoBibles";
import { lookupPassage } from "../bible/lookupPassage";
import { newId } from "../../sync/newId";
import { parseSongText } from "./parseSongText";
import type { Item } from "./records";

export const DEFAULT_SONG_TITLE = "Nouveau chant";
export const DEFAULT_COUNTDOWN_SEC = 300;

export function songItemFromText(
  text: string,
  defaultTitle = DEFAULT_SONG_TITLE,
  now = Date.now(),
): Item {
  const parsed = parseSongText(text);
  return {
    id: newId(),
    kind: "song",
    title: parsed.title || defaultTitle,
    slides: parsed.slides.map((s) => ({
      id: newId(),
      kind: "song",
      section: s.section,
      label: s.label,
      text: { lines: s.lines },
    })),
    createdAt: now,
    updatedAt: now,
  };
}

/** A scripture item from the built-in versions. Throws with the lookup's message on failure. */
export function scriptureItemFromReference(
  reference: string,
  secondaryCode?: string,
  layout: DualLayout = "split",
  now = Date.now(),
): Item {
  const lookup = lookupPassage(reference, demoBibles, "LSG", { secondaryCode, layout });
  if ("error" in lookup) throw new Error(lookup.error);
  return {
    id: newId(),
    kind: "scripture",
    title: lookup.title,
    slides: lookup.slides,
    createdAt: now,
    updatedAt: now,
  };
}

export function newAnnouncementItem(now = Date.now()): Item {
  return {
    id: newId(),
    kind: "announcement",
    title: "Nouvelle annonce",
    slides: [
      {
        id: newId(),
        kind: "announcement",
        section: "announcement",
        label: "Annonce",
        title: "Titre de l'annonce",
        text: { lines: ["Détails de l'annonce"] },
      },
    ],
    createdAt: now,
    updatedAt: now,
  };
}

export function newCountdownItem(now = Date.now()): Item {
  return {
    id: newId(),
    kind: "countdown",
    title: "Compte à rebours 5 min",
    slides: [
      {
        id: newId(),
        kind: "countdown",
        section: "countdown",
        label: "5:00",
        title: "Le culte commence dans",
        countdownSec: DEFAULT_COUNTDOWN_SEC,
        text: { lines: [] },
      },
    ],
    createdAt: now,
    updatedAt: now,
  };
}
