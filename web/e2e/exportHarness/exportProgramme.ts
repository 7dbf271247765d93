// The programme the export browser tests work on: a song with split parts, a bilingual passage
// of two slides, a countdown, and an item whose text would run as script if it were not escaped.
import type { Item, Programme } from "../../control/library/records";
import type { Slide } from "../../sync/liveState";

const base = { createdAt: 0, updatedAt: 0 };

const verse = (n: number, en: string, fr: string): Slide => ({
  id: `jn3-${n}`,
  kind: "scripture",
  section: "scripture",
  label: `Jean 3:${n}`,
  text: { lines: [fr], reference: `Jean 3:${n}`, version: "LSG" },
  secondary: { lines: [en], reference: `John 3:${n}`, version: "KJV" },
  dualLayout: "split",
});

export const song: Item = {
  ...base,
  id: "song",
  kind: "song",
  title: "À toi la gloire, ô Ressuscité !",
  slides: [
    {
      id: "c1a",
      kind: "song",
      section: "verse",
      label: "Couplet 1 (1/2)",
      text: { lines: ["À toi la gloire, ô Ressuscité !", "À toi la victoire pour l’éternité !"] },
    },
    {
      id: "c1b",
      kind: "song",
      section: "verse",
      label: "Couplet 1 (2/2)",
      text: {
        lines: [
          "Brillant de lumière, l’ange est descendu,",
          "Il roule la pierre du tombeau vaincu.",
        ],
      },
    },
    {
      id: "r",
      kind: "song",
      section: "chorus",
      label: "Refrain",
      text: { lines: ["Mon cœur chante « Seigneur » — Noël !"] },
    },
  ],
};

export const scripture: Item = {
  ...base,
  id: "jn3",
  kind: "scripture",
  title: "Jean 3:16-17 · LSG + KJV",
  slides: [
    verse(
      16,
      "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not perish, but have everlasting life.",
      "Car Dieu a tant aimé le monde qu’il a donné son Fils unique, afin que quiconque croit en lui ne périsse point, mais qu’il ait la vie éternelle.",
    ),
    verse(
      17,
      "For God sent not his Son into the world to condemn the world; but that the world through him might be saved.",
      "Dieu, en effet, n’a pas envoyé son Fils dans le monde pour qu’il juge le monde, mais pour que le monde soit sauvé par lui.",
    ),
  ],
};

export const hostile: Item = {
  ...base,
  id: "hostile",
  kind: "announcement",
  title: "Annonces <script>alert(1)</script>",
  slides: [
    {
      id: "h1",
      kind: "announcement",
      section: "announcement",
      label: '" onload="alert(2)',
      title: "<script>alert(1)</script>",
      text: { lines: ['" onload="alert(3)', "Repas & partage"] },
    },
    {
      id: "h2",
      kind: "announcement",
      section: "announcement",
      label: "Cette semaine",
      title: "Cette semaine",
      text: { lines: ["Mercredi 19 h — Étude biblique"] },
    },
  ],
};

export const countdown: Item = {
  ...base,
  id: "count",
  kind: "countdown",
  title: "Le culte commence dans 5 min",
  slides: [
    {
      id: "k",
      kind: "countdown",
      section: "countdown",
      label: "5:00",
      title: "Le culte commence dans",
      text: { lines: [] },
      countdownSec: 300,
    },
  ],
};

/** Ruth 1:16 from the Westminster Leningrad Codex, with its points: right to left. */
export const hebrew: Item = {
  ...base,
  id: "ruth",
  kind: "scripture",
  title: "Ruth 1:16 · WLC",
  slides: [
    {
      id: "ruth-1-16",
      kind: "scripture",
      section: "scripture",
      label: "Ruth 1:16",
      text: { lines: ["וַתֹּאמֶר רוּת אַל־תִּפְגְּעִי־בִי"], reference: "Ruth 1:16", version: "WLC" },
    },
  ],
};

/** A welcome in Arabic, with an emoji: text that needs shaping or colour, which a PDF cannot give. */
export const welcome: Item = {
  ...base,
  id: "welcome",
  kind: "announcement",
  title: "Bienvenue",
  slides: [
    {
      id: "w1",
      kind: "announcement",
      section: "announcement",
      label: "Bienvenue",
      title: "Bienvenue",
      text: { lines: ["Bienvenue à tous 🙏", "مرحبا بكم"] },
    },
  ],
};

export const exportProgramme: { items: Item[]; programme: Programme } = {
  items: [countdown, song, scripture, hostile, hebrew, welcome],
  programme: {
    id: "main",
    name: "Culte du dimanche",
    itemIds: ["count", "song", "jn3", "hostile", "missing"],
    updatedAt: 0,
  },
};
