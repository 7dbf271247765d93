// The import form's rules: the code box, the language list and what the form overrides.

import type { BibleOverrides } from "../bible/import/bibleRecord";

const MAX_CODE_CHARS = 12;

/** What the chooser accepts; several files at once for a USFM Bible, one file per book. */
export const BIBLE_FILE_TYPES = ".json,.xml,.osis,.usfm,.sfm,.txt";

export const bibleLanguages: readonly { code: string; name: string }[] = [
  { code: "fr", name: "français" },
  { code: "en", name: "anglais" },
  { code: "ln", name: "lingala" },
  { code: "sw", name: "swahili" },
  { code: "kg", name: "kikongo" },
  { code: "lu", name: "tshiluba" },
  { code: "es", name: "espagnol" },
  { code: "pt", name: "portugais" },
  { code: "de", name: "allemand" },
  { code: "nl", name: "néerlandais" },
];

export const IMPORT_HINT =
  "JSON, XML (Zefania, OSIS), USFM. Versions libres : LSG, DARBY, MARTIN, OST, KJV, WEB. Pour Semeur, NBS, BFC, PDV, NIV, ESV… importez un fichier dont vous détenez la licence.";

/** Typing in the code box: upper case, at most 12 characters. */
export function codeBoxText(typed: string): string {
  return typed.toUpperCase().slice(0, MAX_CODE_CHARS);
}

export type BibleImportForm = { code: string; name: string; lang: string };

/** The code and the name when not empty; the language always, so it wins over the file's. */
export function formOverrides(form: BibleImportForm): BibleOverrides {
  const overrides: BibleOverrides = { lang: form.lang };
  if (form.code.trim()) overrides.code = form.code.trim();
  if (form.name.trim()) overrides.name = form.name.trim();
  return overrides;
}
