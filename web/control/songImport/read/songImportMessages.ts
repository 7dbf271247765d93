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
  scheduleVersion:
    "Planning EasyWorship d'une autre version : exportez-en les chants depuis EasyWorship.",
  damaged: "Fichier endommagé : son contenu s'arrête ou se contredit avant la fin.",
  damagedDatabase:
    "Base de données endommagée : elle ne s'ouvre pas ou ses tables sont illisibles.",
  encryptedDatabase:
    "Base de données chiffrée ou d'un format inconnu : exportez les chants depuis le programme qui l'a créée.",
  otherDatabase:
    "Base de données qui n'est pas une bibliothèque de chants reconnue (OpenLP, EasyWorship).",
  sqliteUnavailable: "Le lecteur de bases de données n'a pas pu se charger : réessayez.",
  missingCompanion: (found: string, missing: string) =>
    `Il manque « ${missing} » : choisissez-le en même temps que « ${found} », ou importez tout le dossier.`,
  filesLeftOut: (count: number, most: number) =>
    `${count} fichier${count < 2 ? "" : "s"} laissé${count < 2 ? "" : "s"} de côté : un import lit au plus ${most.toLocaleString("fr-FR")} fichiers.`,
} as const;
