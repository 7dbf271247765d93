// Installing a Bible chosen in the settings dialog: read it, ask before replacing a version of
// the same code, install it, and tell the operator how it went.

import { countVerses, type BibleVersion } from "../bibleVersion";
import { DEMO_SOURCE } from "../demoBibles";
import type { BibleImportOutcome } from "../import/bibleImportJob";

export type InstallSteps = {
  /** Reads the chosen files into a version (off the page's thread). */
  read(): Promise<BibleImportOutcome>;
  installed(): readonly Pick<BibleVersion, "code" | "source">[];
  /** The browser's yes/no question. */
  confirm(question: string): boolean;
  /** Writes the version and lists it, replacing one of the same code; false when the write failed. */
  install(bible: BibleVersion): Promise<boolean>;
  notify(text: string, tone: "ok" | "warn"): void;
};

export type InstallResult = "installed" | "refused" | "failed";

export const NOT_SAVED_MESSAGE =
  "Import impossible : la version n'a pas pu être enregistrée dans ce navigateur.";

export function replaceQuestion(code: string): string {
  return `Une version ${code} existe déjà. La remplacer ?`;
}

/** "31 102 versets": thousands grouped as in French. */
export function verseCountText(count: number): string {
  return `${count.toLocaleString("fr-FR")} ${count === 1 ? "verset" : "versets"}`;
}

/** "LSG importée (ZEFANIA) · 31 102 versets", then what the reader left out. */
export function installedToast(
  bible: BibleVersion,
  format: string,
  warnings: readonly string[],
): string {
  const count = verseCountText(countVerses(bible));
  const head = `${bible.code} importée (${format.toUpperCase()}) · ${count}`;
  return [head, ...warnings].join(" · ");
}

export async function installBible(steps: InstallSteps): Promise<InstallResult> {
  const outcome = await steps.read();
  if (!outcome.ok) {
    steps.notify(outcome.message, "warn");
    return "failed";
  }
  const { bible, format, warnings } = outcome;
  // A demonstration version of that code holds a few extracts: the real one replaces it unasked.
  const same = steps.installed().find((b) => b.code === bible.code);
  if (same && same.source !== DEMO_SOURCE && !steps.confirm(replaceQuestion(bible.code)))
    return "refused";
  if (!(await steps.install(bible))) {
    // Saying nothing here would read as success: the operator chose a file and waited.
    steps.notify(NOT_SAVED_MESSAGE, "warn");
    return "failed";
  }
  steps.notify(installedToast(bible, format, warnings), "ok");
  return "installed";
}
