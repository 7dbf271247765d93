import { describe, expect, it, vi } from "vitest";
import { addVerse, type BibleVersion } from "../bibleVersion";
import type { BibleImportOutcome } from "../import/bibleImportJob";
import { DEMO_SOURCE } from "../demoBibles";
import { installBible, type InstallSteps } from "./installBible";

function bible(code: string, verses: number): BibleVersion {
  const books = {};
  for (let i = 0; i < verses; i++)
    addVerse(books, "Ps", Math.floor(i / 200) + 1, (i % 200) + 1, "v");
  return { code, name: code, lang: "fr", source: "Import Zefania XML", books };
}

function steps(
  outcome: BibleImportOutcome,
  options: { installed?: string[]; demo?: string[]; accept?: boolean; saved?: boolean } = {},
) {
  const calls = {
    confirm: [] as string[],
    added: [] as string[],
    toasts: [] as string[],
  };
  const s: InstallSteps = {
    read: () => Promise.resolve(outcome),
    installed: () => [
      ...(options.installed ?? []).map((code) => ({ code, source: "Import Zefania XML" })),
      ...(options.demo ?? []).map((code) => ({ code, source: DEMO_SOURCE })),
    ],
    confirm: (question) => {
      calls.confirm.push(question);
      return options.accept ?? false;
    },
    install: vi.fn(async (b: BibleVersion) => {
      calls.added.push(b.code);
      return options.saved ?? true;
    }),
    notify: (text, tone) => calls.toasts.push(`${tone}: ${text}`),
  };
  return { s, calls };
}

const read = (b: BibleVersion, warnings: string[] = []): BibleImportOutcome => ({
  ok: true,
  bible: b,
  format: "zefania",
  warnings,
});
const thousands = (n: number) => n.toLocaleString("fr-FR");

describe("installBible", () => {
  it.each([
    {
      note: "a new version",
      outcome: read(bible("LSG", 1234)),
      options: {},
      result: "installed",
      calls: {
        confirm: [],
        added: ["LSG"],
        toasts: [`ok: LSG importée (ZEFANIA) · ${thousands(1234)} versets`],
      },
    },
    {
      note: "what the reader left out, after the count",
      outcome: read(bible("WEB", 3), ["2 fichiers ignorés : livres non pris en charge"]),
      options: {},
      result: "installed",
      calls: {
        confirm: [],
        added: ["WEB"],
        toasts: [
          "ok: WEB importée (ZEFANIA) · 3 versets · 2 fichiers ignorés : livres non pris en charge",
        ],
      },
    },
    {
      note: "a replacement the operator accepts",
      outcome: read(bible("LSG", 2)),
      options: { installed: ["KJV", "LSG"], accept: true },
      result: "installed",
      calls: {
        confirm: ["Une version LSG existe déjà. La remplacer ?"],
        added: ["LSG"],
        toasts: ["ok: LSG importée (ZEFANIA) · 2 versets"],
      },
    },
    {
      note: "the demonstration version of the same code, replaced unasked",
      outcome: read(bible("LSG", 2)),
      options: { installed: ["KJV"], demo: ["LSG"] },
      result: "installed",
      calls: { confirm: [], added: ["LSG"], toasts: ["ok: LSG importée (ZEFANIA) · 2 versets"] },
    },
    {
      note: "a replacement the operator refuses",
      outcome: read(bible("LSG", 2)),
      options: { installed: ["LSG"], accept: false },
      result: "refused",
      calls: { confirm: ["Une version LSG existe déjà. La remplacer ?"], added: [], toasts: [] },
    },
    {
      note: "a file that cannot be read",
      outcome: { ok: false, message: "Import impossible : fichier illisible." } as const,
      options: { installed: ["LSG"] },
      result: "failed",
      calls: { confirm: [], added: [], toasts: ["warn: Import impossible : fichier illisible."] },
    },
    {
      note: "a version the database refuses to store",
      outcome: read(bible("OST", 2)),
      options: { saved: false },
      result: "failed",
      calls: {
        confirm: [],
        added: ["OST"],
        toasts: [
          "warn: Import impossible : la version n'a pas pu être enregistrée dans ce navigateur.",
        ],
      },
    },
  ])("$note", async ({ outcome, options, result, calls }) => {
    const { s, calls: seen } = steps(outcome, options);
    expect(await installBible(s)).toBe(result);
    expect(seen).toEqual(calls);
  });
});
