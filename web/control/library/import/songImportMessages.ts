// Why a file gave no song, in the words the import summary shows beside its name.

export const songImportMessages = {
  empty: "Fichier vide.",
  tooLarge: (megabytes: number) =>
    `Fichier trop volumineux pour un chant (plus de ${megabytes} Mo).`,
  unreadable: "Fichier illisible.",
  binary: "Fichier binaire ou chiffré : aucun texte lisible.",
  pdf: "Document PDF : exportez les paroles en texte, ChordPro ou OpenLyrics.",
  archive: "Archive ou document Word/OpenDocument : exportez les paroles en texte.",
  rtf: "Document RTF : enregistrez-le en texte brut (.txt).",
  invalidXml: (detail: string) => `XML invalide : ${detail}.`,
  otherXml: "Fichier XML qui n'est ni un chant OpenLyrics ni un chant OpenSong.",
  invalidJson: (detail: string) => `Fichier JSON illisible : ${detail}.`,
  otherJson: "Fichier JSON qui n'est pas un recueil de chants reconnu.",
  noLyrics: "Aucune parole trouvée dans ce fichier.",
  hidden: "Fichier caché du système : ignoré.",
  document: (extension: string) => `Document ${extension} : ce n'est pas un fichier de chant.`,
} as const;
