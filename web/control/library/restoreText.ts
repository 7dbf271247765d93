// The French words of a restore: what the confirmation says will be replaced, and how a backup
// or a relay copy is named by its date and size.

import type { LibraryContents } from "./libraryBackup";

const counted = (n: number, one: string, many: string) => `${n} ${n < 2 ? one : many}`;
const itemsOf = (c: Pick<LibraryContents, "items">) =>
  counted(c.items.length, "élément", "éléments");
const biblesOf = (c: Pick<LibraryContents, "bibles">) =>
  counted(c.bibles.length, "Bible", "Bibles");

const dateTime = new Intl.DateTimeFormat("fr-FR", {
  weekday: "long",
  day: "numeric",
  month: "long",
  year: "numeric",
  hour: "2-digit",
  minute: "2-digit",
});

/** "dimanche 8 mars 2026 à 10:42". */
export function backupDate(at: number): string {
  return dateTime.format(new Date(at));
}

/** "840 ko", "1,2 Mo". */
export function backupSize(bytes: number): string {
  if (bytes < 1024 * 1024) return `${Math.max(1, Math.round(bytes / 1024))} ko`;
  return `${(bytes / 1024 / 1024).toLocaleString("fr-FR", { maximumFractionDigits: 1 })} Mo`;
}

/** The question asked before a restore replaces the library. */
export function restoreQuestion(
  current: Pick<LibraryContents, "items" | "bibles">,
  incoming: Pick<LibraryContents, "items" | "bibles">,
  savedAt: number,
): string {
  const when = savedAt > 0 ? ` du ${backupDate(savedAt)}` : "";
  return (
    `Restaurer la sauvegarde${when} ?\n\n` +
    `Elle remplace toute la bibliothèque actuelle (${itemsOf(current)}, ${biblesOf(current)}, ` +
    `le programme, les médias et les réglages) par la sienne : ${itemsOf(incoming)} et ` +
    `${biblesOf(incoming)}. Ce qui n'est pas dans la sauvegarde sera perdu.`
  );
}

export const restoredMessage = (items: number) =>
  `Bibliothèque restaurée : ${counted(items, "élément", "éléments")}.`;
