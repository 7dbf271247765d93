// The look of an item kind wherever items are listed: icon, colour and French label.
import { BookOpen, Image, Megaphone, Music, Timer, type LucideIcon } from "lucide-react";
import { sectionColors } from "../../sync/liveState";
import type { ItemKind } from "../library/records";

export type KindStyle = { icon: LucideIcon; color: string; label: string };

export const kindStyles: Readonly<Record<ItemKind, KindStyle>> = {
  song: { icon: Music, color: sectionColors.chorus, label: "Chant" },
  scripture: { icon: BookOpen, color: sectionColors.scripture, label: "Écriture" },
  announcement: { icon: Megaphone, color: sectionColors.announcement, label: "Annonce" },
  countdown: { icon: Timer, color: sectionColors.countdown, label: "Compte à rebours" },
  media: { icon: Image, color: "var(--color-accent2)", label: "Média" },
};

/** The kind colour mixed with transparency, for tinted tiles ("18 %" gives a soft wash). */
export function tint(color: string, percent: number): string {
  return `color-mix(in srgb, ${color} ${percent}%, transparent)`;
}
