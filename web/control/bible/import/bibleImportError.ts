// The import failures the settings dialog words as "Import impossible : <message>".

/** A file that was read but cannot become a Bible: its message is shown as it is. */
export class BibleImportError extends Error {
  override name = "BibleImportError";
}

export const UNKNOWN_FORMAT_MESSAGE = "Format non reconnu (JSON, XML Zefania/OSIS, USFM attendus).";
export const UNKNOWN_JSON_MESSAGE = "Structure JSON non reconnue.";
export const NO_VERSE_MESSAGE = "Aucun verset trouvé dans ce fichier.";
const UNREADABLE_MESSAGE = "fichier illisible.";

/**
 * The toast text for a failed import: an import error's message, a JSON parser's message, or
 * "fichier illisible." for anything else.
 */
export function importFailureMessage(error: unknown): string {
  const known = error instanceof BibleImportError || error instanceof SyntaxError;
  return `Import impossible : ${known ? error.message : UNREADABLE_MESSAGE}`;
}
