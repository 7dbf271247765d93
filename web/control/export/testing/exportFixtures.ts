// Small hand-made items for the export tests, with the French typography the exports must keep.
import type { Item } from "../../library/records";
import type { Section, Slide, SlideKind } from "../../../sync/liveState";

let counter = 0;

export function slide(
  kind: SlideKind,
  section: Section,
  label: string,
  rest: Partial<Slide> = {},
): Slide {
  counter += 1;
  return { id: `s${counter}`, kind, section, label, text: { lines: [] }, ...rest };
}

export function item(kind: SlideKind, title: string, slides: Slide[]): Item {
  counter += 1;
  return { id: `i${counter}`, kind, title, slides, createdAt: 0, updatedAt: 0 };
}

export const frenchWords = ["cœur", "« Seigneur »", "l’Éternel", "—", "Noël"];

/** A song whose first verse was split over two slides, then a chorus. */
export const splitSong = item("song", "Mon cœur te loue", [
  slide("song", "verse", "Couplet 1 (1/2)", {
    text: { lines: ["Mon cœur te loue,", "« Seigneur »,"] },
  }),
  slide("song", "verse", "Couplet 1 (2/2)", {
    text: { lines: ["l’Éternel est bon —", "chantons Noël !"] },
  }),
  slide("song", "chorus", "Refrain", { text: { lines: ["Gloire à toi"] } }),
]);

/** Jean 3:16 in two versions, as the Bible engine builds it. */
export const bilingualScripture = item("scripture", "Jean 3:16 · LSG + KJV", [
  slide("scripture", "scripture", "Jean 3:16", {
    text: {
      lines: ["Car Dieu a tant aimé le monde qu’il a donné son Fils unique."],
      reference: "Jean 3:16",
      version: "LSG",
    },
    secondary: {
      lines: ["For God so loved the world, that he gave his only begotten Son."],
      reference: "John 3:16",
      version: "KJV",
    },
    dualLayout: "split",
  }),
]);

export const countdown = (seconds: number) =>
  item("countdown", "Avant le culte", [
    slide("countdown", "countdown", `${Math.round(seconds / 60)}:00`, {
      title: "Le culte commence dans",
      countdownSec: seconds,
    }),
  ]);

/** Item text that would run as script or break out of an attribute if it were not escaped. */
export const hostileItem = item("announcement", "Annonce <script>alert(1)</script>", [
  slide("announcement", "announcement", '" onload="alert(2)', {
    title: "<img src=x onerror=alert(3)>",
    text: { lines: ["<script>alert(1)</script>", '" onload="alert(4)', "Tom & Jerry"] },
  }),
]);
