// The import failures the settings dialog words as "Import impossible : <message>".

/** A file that was read but cannot become a Bible: its message is shown as it is. */
export class BibleImportError extends Error {
  override name = "BibleImportError";
}

export const UNKNOWN_FORMAT_MESSAGE = "Format non reconnu (JSON, XML Zefania/OSIS, USFM attendus).";
export const UNKNOWN_JSON_MESSAGE = "Structure JSON non reconnue.";
export const NO_VERSE_MESSAGE = "Aucun verset trouvé dans ce fichier.";
export const MIXED_FILES_MESSAGE =
  "Plusieurs fichiers à la fois : seuls des fichiers USFM (un par livre) s'importent ensemble.";
const UNREADABLE_MESSAGE = "fichier illisible.";

/** A file whose books are all outside the 66 (deuterocanonical books, front matter, glossary). */
export function unsupportedBookMessage(codes: readonly string[]): string {
  const several = codes.length > 1;
  return `${several ? "Livres non pris en charge" : "Livre non pris en charge"} (${codes.join(", ")}) : seuls les 66 livres sont importés.`;
}

/**
 * The toast text for a failed import: an import error's message, a JSON parser's message, or
 * "fichier illisible." for anything else.
 */
export function importFailureMessage(error: unknown): string {
  const known = error instanceof BibleImportError || error instanceof SyntaxError;
  return `Import impossible : ${known ? error.message : UNREADABLE_MESSAGE}`;
}
