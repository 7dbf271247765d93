// The five output pages as the control room presents them, in the order the "Sorties" dialog
// lists them.
import type { OutputKind } from "../../sync/page/rooms";

export type OutputKindLabel = { kind: OutputKind; title: string; hint: string };

export const outputKindLabels: readonly OutputKindLabel[] = [
  {
    kind: "stream",
    title: "Stream transparent (Alpha)",
    hint: "Superposition directe : OBS, vMix, Wirecast, Streamlabs, Ecamm (source navigateur 1920×1080).",
  },
  {
    kind: "lower-third",
    title: "Lower-third transparent",
    hint: "Bandeau bas d'écran seul, pour chants, versets et annonces.",
  },
  {
    kind: "chroma",
    title: "Chroma Key vert",
    hint: "Fond #00FF00 pour les mélangeurs sans transparence (ATEM, Zoom, Teams…).",
  },
  {
    kind: "main",
    title: "Projection plein écran",
    hint: "Vidéoprojecteur, 2e écran, carte de capture HDMI (HD/4K).",
  },
  {
    kind: "stage",
    title: "Retour scène",
    hint: "Slide actuelle, suivante, heure, chrono et messages de la régie.",
  },
];

export function outputKindTitle(kind: OutputKind): string {
  return outputKindLabels.find((label) => label.kind === kind)?.title ?? kind;
}
