// The French counts the import summary and its progress bar show.

// French counts 0 and 1 in the singular.
const counted = (n: number, one: string, many: string) => `${n} ${n < 2 ? one : many}`;

export const songsImported = (n: number) => counted(n, "chant importé", "chants importés");
export const duplicatesFound = (n: number) => counted(n, "doublon", "doublons");
export const filesRefused = (n: number) => counted(n, "fichier refusé", "fichiers refusés");
export const songsRead = (done: number, total: number) =>
  `${done} / ${counted(total, "chant lu", "chants lus")}`;
export const filesRead = (done: number, total: number) =>
  `${done} / ${counted(total, "fichier lu", "fichiers lus")}`;

export function summaryLine(imported: number, duplicates: number, refused: number): string {
  const parts = [imported ? songsImported(imported) : "Aucun chant importé"];
  if (duplicates) parts.push(duplicatesFound(duplicates));
  if (refused) parts.push(filesRefused(refused));
  return parts.join(" · ");
}
