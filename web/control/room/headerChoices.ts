// What the header offers: the centre column's tabs and the transitions, in the order shown.
import { BookOpen, Image, Layers, type LucideIcon } from "lucide-react";
import type { Transition } from "../../sync/liveState";
import type { Tab } from "../store/controlState";

export const centreTabs: readonly { tab: Tab; label: string; icon: LucideIcon }[] = [
  { tab: "slides", label: "Diapositives", icon: Layers },
  { tab: "bible", label: "Bible", icon: BookOpen },
  { tab: "media", label: "Fonds & médias", icon: Image },
];

export const transitionChoices: readonly { value: Transition; label: string }[] = [
  { value: "fade", label: "Fondu" },
  { value: "slide", label: "Glissé" },
  { value: "zoom", label: "Zoom doux" },
  { value: "cut", label: "Cut" },
];
