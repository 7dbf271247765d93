// What an empty library is filled with on first start, in programme order.

import type { Background } from "../../sync/liveState";
import { demoSongText } from "./demoSong";
import { newCountdownItem, scriptureItemFromReference, songItemFromText } from "./itemTemplates";
import { newId } from "../../sync/newId";
import { PROGRAMME_ID, type Item, type Programme } from "./records";

const DEMO_PROGRAMME_NAME = "Culte du dimanche";

const theme = (id: string): Background => ({ type: "preset", id });

export function demoItems(now: number): Item[] {
  const blankCountdown = newCountdownItem(now);
  const countdown: Item = {
    ...blankCountdown,
    title: "Le culte commence dans 5 min",
    slides: blankCountdown.slides.map((slide) => ({ ...slide, background: theme("midnight") })),
  };
  const welcome: Item = {
    id: newId(),
    kind: "announcement",
    title: "Bienvenue",
    slides: [
      {
        id: newId(),
        kind: "announcement",
        section: "announcement",
        label: "Bienvenue",
        title: "Bienvenue à la maison",
        text: { lines: ["Culte de célébration", "Dimanche · 10 h 00"] },
        background: theme("dawn"),
      },
      {
        id: newId(),
        kind: "announcement",
        section: "announcement",
        label: "Cette semaine",
        title: "Cette semaine",
        text: { lines: ["Mercredi 19 h — Étude biblique", "Samedi 15 h — Répétition louange"] },
        background: theme("dawn"),
      },
    ],
    createdAt: now,
    updatedAt: now,
  };
  return [
    countdown,
    welcome,
    songItemFromText(demoSongText, undefined, now),
    scriptureItemFromReference("Jn 3:16-18", "KJV", "split", now),
    scriptureItemFromReference("Ps 23:1-4", "KJV", "stacked", now),
  ];
}

export function demoProgramme(items: Item[], now: number): Programme {
  return {
    id: PROGRAMME_ID,
    name: DEMO_PROGRAMME_NAME,
    itemIds: items.map((i) => i.id),
    updatedAt: now,
  };
}
