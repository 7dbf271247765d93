// What the "Connecter un mobile" dialog says, for the page's mode.
import { isCloudMode } from "../../sync/page/rooms";
import type { ConnectTarget } from "./connectLink";

/** A run of text, `bold` ones set in bold. */
export type WordingPart = { text: string; bold?: boolean };

export type ConnectWording = {
  subtitle: string;
  /** The first step: which network the phone must be on. */
  networkStep: WordingPart[];
  /** The note at the bottom. */
  note: string;
};

export const localConnectWording: ConnectWording = {
  subtitle: "Zéro configuration : même Wi-Fi, on scanne, c'est prêt.",
  networkStep: [
    { text: "Connectez le téléphone au " },
    { text: "même Wi-Fi", bold: true },
    { text: " que cet ordinateur." },
  ],
  note: "Pare-feu Windows : autorisez TaveluneLive sur les réseaux privés si le téléphone ne se connecte pas.",
};

export const cloudConnectWording: ConnectWording = {
  subtitle: "Zéro configuration : on scanne, c'est prêt, depuis n'importe où.",
  networkStep: [
    { text: "Le téléphone peut être sur " },
    { text: "n'importe quel réseau", bold: true },
    { text: " (Wi-Fi, 4G)." },
  ],
  note: "Ce lien donne le droit de piloter la projection : ne le partagez qu'avec votre équipe. Réglages › Changer les clés le révoque.",
};

/** The one place that picks the wording by the page's mode. */
export function connectWording(): ConnectWording {
  return isCloudMode() ? cloudConnectWording : localConnectWording;
}

export const NO_ADDRESS_WARNING =
  "Aucune adresse réseau trouvée : vérifiez que cet ordinateur est connecté au Wi-Fi ou au réseau local et que le serveur TaveluneLive tourne.";

export const TARGET_STEP: Record<ConnectTarget, string> = {
  remote: "Pilotez : suivant, précédent, noir, logo, message scène.",
  stage: "Le téléphone ou la tablette devient un retour scène.",
  follow:
    "Chacun suit les paroles sur son téléphone, en grand : imprimez ce QR Code sur la feuille de culte.",
};

/**
 * The follow link only reads the words, so in a cloud room it is meant to be printed and shared,
 * unlike the remote's.
 */
export const CLOUD_FOLLOW_NOTE =
  "Ce lien permet seulement de lire les paroles : il peut être imprimé et partagé. Réglages › Changer les clés le révoque.";

/** The note at the bottom of the dialog for the chosen target. */
export function targetNote(wording: ConnectWording, target: ConnectTarget): string {
  return wording === cloudConnectWording && target === "follow" ? CLOUD_FOLLOW_NOTE : wording.note;
}
