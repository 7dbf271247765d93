// The room's named operations, in one table: what each is called in the palette, its icon, the
// keys that run it and the one shown beside it, and what it does through the store's actions (or
// by opening an output window). The key listener, the palette, the live buttons and the
// shortcut help all read this table.
import {
  AArrowDown,
  AArrowUp,
  BookOpen,
  Cast,
  ChevronLeft,
  ChevronRight,
  ChevronsLeft,
  ChevronsRight,
  ClipboardPaste,
  Copyright,
  CopyPlus,
  Eraser,
  Eye,
  Image,
  ListOrdered,
  ListPlus,
  ListX,
  MessageSquareText,
  MonitorPlay,
  Moon,
  PanelBottom,
  QrCode,
  Radio,
  Redo2,
  SendHorizontal,
  Settings,
  Sparkles,
  Trash2,
  Undo2,
  type LucideIcon,
} from "lucide-react";
import { openOutputWindow } from "../outputs/openOutputWindow";
import { TEXT_SIZE_STEP_MAX, type TextStyle } from "../../sync/liveState";
import { isTransientItemId } from "../library/records";
import { styled } from "../library/slideOnAir";
import type { ControlStore } from "../store/controlState";

export type RoomActionName =
  | "next"
  | "prev"
  | "nextItem"
  | "prevItem"
  | "sendPreview"
  | "previewFirst"
  | "clear"
  | "blackout"
  | "logo"
  | "dualLook"
  | "paste"
  | "clearProgramme"
  | "newPlan"
  | "duplicatePlan"
  | "deletePlan"
  | "undo"
  | "redo"
  | "bible"
  | "media"
  | "connect"
  | "outputs"
  | "openMain"
  | "openStage"
  | "songOrder"
  | "songCredits"
  | "textBigger"
  | "textSmaller"
  | "textLowerThird"
  | "settings";

export type RoomAction = {
  name: RoomActionName;
  /** The palette's wording. */
  label: string;
  icon: LucideIcon;
  /** `KeyboardEvent.key` values that run it; single letters in lower case, matched either case. */
  keys: readonly string[];
  /** Letters that run it with Ctrl or ⌘ held, "shift+" before those that need Shift too. */
  commandKeys?: readonly string[];
  /** The key shown beside it. */
  hint?: string;
  /** Its line in the shortcut help: the keys as written there, and what they do. */
  help?: readonly [keys: string, meaning: string];
  perform(store: ControlStore): void;
};

/** In the palette's order. */
export const roomActions: readonly RoomAction[] = [
  {
    name: "next",
    label: "Diapositive suivante",
    icon: ChevronRight,
    keys: ["ArrowRight", " "],
    hint: "→",
    help: ["→ / Espace", "Diapositive suivante (enchaîne l'élément suivant)"],
    perform: (store) => store.next(),
  },
  {
    name: "prev",
    label: "Diapositive précédente",
    icon: ChevronLeft,
    keys: ["ArrowLeft"],
    hint: "←",
    help: ["←", "Diapositive précédente (revient à l'élément précédent)"],
    perform: (store) => store.prev(),
  },
  {
    name: "nextItem",
    label: "Élément suivant",
    icon: ChevronsRight,
    keys: ["PageDown"],
    hint: "Page ↓",
    help: ["Page ↓", "Première diapositive de l'élément suivant"],
    perform: (store) => store.nextItem(),
  },
  {
    name: "prevItem",
    label: "Élément précédent",
    icon: ChevronsLeft,
    keys: ["PageUp"],
    hint: "Page ↑",
    help: ["Page ↑", "Première diapositive de l'élément précédent"],
    perform: (store) => store.prevItem(),
  },
  {
    name: "sendPreview",
    label: "Envoyer l'aperçu à l'antenne",
    icon: SendHorizontal,
    keys: ["Enter"],
    hint: "Entrée",
    help: ["Entrée", "Envoie l'aperçu à l'antenne (réglage Aperçu)"],
    perform: (store) => store.sendPreview(),
  },
  {
    name: "previewFirst",
    label: "Aperçu avant l'antenne : activer / couper",
    icon: Eye,
    keys: [],
    perform: (store) => store.setRoomPrefs({ previewFirst: store.live.preview === undefined }),
  },
  {
    name: "clear",
    label: "Effacer l'écran",
    icon: Eraser,
    keys: ["Escape"],
    hint: "Échap",
    help: ["Échap", "Effacer (fond seul) ; dans un champ : rend les touches à la régie"],
    perform: (store) => store.clear(),
  },
  {
    name: "blackout",
    label: "Noir (blackout)",
    icon: Moon,
    keys: ["b"],
    hint: "B",
    help: ["B", "Noir"],
    perform: (store) => store.toggleBlackout(),
  },
  {
    name: "logo",
    label: "Afficher le logo",
    icon: Sparkles,
    keys: ["l"],
    hint: "L",
    help: ["L", "Logo"],
    perform: (store) => store.toggleLogo(),
  },
  {
    name: "dualLook",
    label: "Activer / couper le Dual-Look",
    icon: Radio,
    keys: ["d"],
    hint: "D",
    help: ["D", "Dual-Look"],
    perform: (store) => store.toggleDualLook(),
  },
  {
    name: "paste",
    label: "Coller un chant ou un texte (Smart Auto-Split)",
    icon: ClipboardPaste,
    keys: [],
    perform: (store) => store.open("paste"),
  },
  {
    name: "clearProgramme",
    label: "Vider le programme",
    icon: ListX,
    keys: [],
    perform: (store) => void store.clearProgramme(),
  },
  {
    name: "newPlan",
    label: "Nouveau programme",
    icon: ListPlus,
    keys: [],
    perform: (store) => void store.createPlan(),
  },
  {
    name: "duplicatePlan",
    label: "Dupliquer le programme",
    icon: CopyPlus,
    keys: [],
    perform: (store) => void store.duplicatePlan(store.programme.id),
  },
  {
    name: "deletePlan",
    label: "Supprimer le programme",
    icon: Trash2,
    keys: [],
    perform: (store) => void store.deletePlan(store.programme.id),
  },
  {
    name: "undo",
    label: "Annuler la dernière modification",
    icon: Undo2,
    keys: [],
    commandKeys: ["z"],
    hint: "Ctrl+Z",
    help: ["Ctrl / ⌘ + Z", "Annuler la dernière modification de la bibliothèque"],
    perform: (store) => void store.undo(),
  },
  {
    name: "redo",
    label: "Rétablir la modification annulée",
    icon: Redo2,
    keys: [],
    commandKeys: ["shift+z", "y"],
    hint: "Ctrl+Maj+Z",
    help: ["Ctrl / ⌘ + Maj + Z, Ctrl + Y", "Rétablir la modification annulée"],
    perform: (store) => void store.redo(),
  },
  {
    name: "bible",
    label: "Ouvrir le module Bible",
    icon: BookOpen,
    keys: [],
    perform: (store) => store.setTab("bible"),
  },
  {
    name: "media",
    label: "Fonds & médias",
    icon: Image,
    keys: [],
    perform: (store) => store.setTab("media"),
  },
  {
    name: "connect",
    label: "Connecter un mobile (QR Code)",
    icon: QrCode,
    keys: [],
    perform: (store) => store.open("connect"),
  },
  {
    name: "outputs",
    label: "Copier les URL pour OBS / vMix",
    icon: Cast,
    keys: [],
    perform: (store) => store.open("outputs"),
  },
  {
    name: "openMain",
    label: "Ouvrir la sortie projection",
    icon: MonitorPlay,
    keys: [],
    perform: () => openOutputWindow("main"),
  },
  {
    name: "openStage",
    label: "Ouvrir le retour scène",
    icon: MessageSquareText,
    keys: [],
    perform: () => openOutputWindow("stage"),
  },
  {
    name: "songOrder",
    label: "Ordre du chant (chant choisi)",
    icon: ListOrdered,
    keys: [],
    perform: (store) => {
      const item = store.selectedId === null ? undefined : store.items[store.selectedId];
      if (item?.kind !== "song" || isTransientItemId(item.id)) {
        store.notify("Choisissez un chant pour changer son ordre", "warn");
        return;
      }
      // Once the palette has closed: the first chip takes the keys (Alt + arrows, Suppr).
      requestAnimationFrame(() =>
        document.querySelector<HTMLElement>("[data-song-order] [data-order-chip]")?.focus(),
      );
    },
  },
  {
    name: "songCredits",
    label: "Crédits des chants et licence CCLI",
    icon: Copyright,
    keys: [],
    perform: (store) => store.open("settings"),
  },
  {
    name: "textBigger",
    label: "Texte plus grand (élément choisi)",
    icon: AArrowUp,
    keys: [],
    perform: (store) => restyleSelected(store, (s) => ({ sizeStep: stepBy(s, 1) })),
  },
  {
    name: "textSmaller",
    label: "Texte plus petit (élément choisi)",
    icon: AArrowDown,
    keys: [],
    perform: (store) => restyleSelected(store, (s) => ({ sizeStep: stepBy(s, -1) })),
  },
  {
    name: "textLowerThird",
    label: "Texte au centre / dans le tiers bas (élément choisi)",
    icon: PanelBottom,
    keys: [],
    perform: (store) =>
      restyleSelected(store, (s) => ({
        position: s.position === "lowerThird" ? "center" : "lowerThird",
      })),
  },
  {
    name: "settings",
    label: "Réglages (Bibles, logo, église)",
    icon: Settings,
    keys: [],
    perform: (store) => store.open("settings"),
  },
];

const stepBy = (style: TextStyle, by: number) =>
  Math.max(-TEXT_SIZE_STEP_MAX, Math.min(TEXT_SIZE_STEP_MAX, (style.sizeStep ?? 0) + by));

/** The selected item's text style changed; a warning when it has no text style to change. */
function restyleSelected(store: ControlStore, change: (style: TextStyle) => TextStyle): void {
  const item = store.selectedId === null ? undefined : store.items[store.selectedId];
  if (item && styled(item) && !isTransientItemId(item.id))
    void store.setItemStyle(item.id, change(item.style ?? {}));
  else store.notify("Choisissez un chant ou une annonce pour changer son texte", "warn");
}

const byName = new Map(roomActions.map((action) => [action.name, action]));

export function roomAction(name: RoomActionName): RoomAction {
  return byName.get(name)!;
}

export function runRoomAction(store: ControlStore, name: RoomActionName): void {
  roomAction(name).perform(store);
}
