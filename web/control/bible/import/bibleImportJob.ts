// One import run, the same whether it runs in the import worker or in a test: files in, progress
// and one outcome out, every message a plain value that can cross to the page.

import type { BibleVersion } from "../bibleVersion";
import { importFailureMessage } from "./bibleImportError";
import type { BibleFormat, BibleOverrides } from "./bibleRecord";
import { importBibleFiles, type BibleFile } from "./importBibleFile";

export type BibleImportOutcome =
  | { ok: true; bible: BibleVersion; format: BibleFormat; warnings: string[] }
  /** `message` is the whole toast text, "Import impossible : …". */
  | { ok: false; message: string };

export type BibleImportMessage =
  | { type: "progress"; percent: number }
  | { type: "outcome"; outcome: BibleImportOutcome }
  /** One book of the version read, sent ahead of an outcome whose `books` are left empty. */
  | { type: "book"; id: string; chapters: string[][] }
  /** Whether the version read was written to the library database. */
  | { type: "saved"; ok: boolean };

/** What the page asks the worker: take the files (in several messages), read them, then write. */
export type BibleImportRequest =
  | { type: "files"; files: readonly File[] }
  | { type: "read"; overrides: BibleOverrides }
  | { type: "save" };

/** Reads the files (UTF-8) and imports them, telling each whole percent once. */
export async function runBibleImport(
  files: readonly File[],
  overrides: BibleOverrides,
  post: (message: BibleImportMessage) => void,
): Promise<BibleImportOutcome> {
  let told = -1;
  const tell = (fraction: number) => {
    const percent = Math.min(100, Math.floor(fraction * 100));
    if (percent === told) return;
    told = percent;
    post({ type: "progress", percent });
  };
  let outcome: BibleImportOutcome;
  try {
    tell(0);
    const texts: BibleFile[] = await Promise.all(
      files.map(async (file) => ({ name: file.name, text: await file.text() })),
    );
    const result = importBibleFiles(texts, overrides, tell);
    outcome =
      "error" in result
        ? { ok: false, message: importFailureMessage(result.error) }
        : { ok: true, ...result };
  } catch (error) {
    outcome = { ok: false, message: importFailureMessage(error) };
  }
  if (outcome.ok) tell(1);
  post({ type: "outcome", outcome });
  return outcome;
}
