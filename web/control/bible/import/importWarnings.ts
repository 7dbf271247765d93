// What an import that succeeded left out, worded for the operator next to the verse count.

const frenchCount = (n: number): string => n.toLocaleString("fr-FR");

/** Notes whose closing marker was missing, ended at the next verse instead. */
export function unclosedNotesWarning(count: number): string {
  return count === 1
    ? "1 note sans marque de fin, arrêtée au verset suivant"
    : `${frenchCount(count)} notes sans marque de fin, arrêtées au verset suivant`;
}

/** Files of a multi-file choice that hold none of the 66 books. */
export function skippedFilesWarning(count: number): string {
  return count === 1
    ? "1 fichier ignoré : livre non pris en charge"
    : `${frenchCount(count)} fichiers ignorés : livres non pris en charge`;
}

/** Books outside the 66 met inside a file that also held some of them. */
export function skippedBooksWarning(codes: readonly string[]): string {
  const books = codes.length === 1 ? "livre ignoré" : "livres ignorés";
  return `${frenchCount(codes.length)} ${books}, non pris en charge : ${codes.join(", ")}`;
}
