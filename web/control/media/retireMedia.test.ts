import { describe, expect, it } from "vitest";
import type { MediaRecord } from "../library/records";
import type { DeleteOutcome } from "./deleteMedia";
import { retireMedia } from "./retireMedia";

const record: MediaRecord = {
  id: "m1",
  name: "vitrail.png",
  url: "/media/0123456789abcdef0123456789abcdef.png",
  type: "image",
  createdAt: 1,
};

async function retire(outcome: DeleteOutcome, options: { onAir?: boolean; stored?: boolean } = {}) {
  const deleted: string[] = [];
  const removed: string[] = [];
  const toasts: Array<[string, string]> = [];
  const result = await retireMedia(record, {
    onAir: () => options.onAir ?? false,
    deleteFromRelay: async (url) => {
      deleted.push(url);
      return outcome;
    },
    removeMedia: async (id) => {
      removed.push(id);
      return options.stored ?? true;
    },
    notify: (text, tone) => toasts.push([tone, text]),
  });
  return { result, deleted, removed, toasts };
}

describe("retireMedia", () => {
  it("deletes the file on the relay, then forgets the record", async () => {
    const { result, deleted, removed, toasts } = await retire({ kind: "deleted" });
    expect(result).toBe(true);
    expect(deleted).toEqual([record.url]);
    expect(removed).toEqual(["m1"]);
    expect(toasts).toEqual([["ok", "« vitrail.png » retiré et supprimé du serveur."]]);
  });

  it("keeps a background on air, without asking the relay", async () => {
    const { result, deleted, removed, toasts } = await retire({ kind: "deleted" }, { onAir: true });
    expect(result).toBe(false);
    expect(deleted).toEqual([]);
    expect(removed).toEqual([]);
    expect(toasts).toEqual([
      ["warn", "« vitrail.png » est à l'antenne : choisissez un autre fond avant de le retirer."],
    ]);
  });

  it.each([
    { outcome: { kind: "onAir" } as const, text: "est à l'antenne" },
    { outcome: { kind: "unreachable" } as const, text: "le serveur est injoignable" },
    { outcome: { kind: "failed", status: 500 } as const, text: "suppression impossible (500)" },
  ])("keeps the record when the relay says $outcome.kind", async ({ outcome, text }) => {
    const { result, removed, toasts } = await retire(outcome);
    expect(result).toBe(false);
    expect(removed).toEqual([]);
    expect(toasts[0][0]).toBe("warn");
    expect(toasts[0][1]).toContain(text);
  });

  it("forgets a record whose file the relay no longer has", async () => {
    const { result, removed, toasts } = await retire({ kind: "gone" });
    expect(result).toBe(true);
    expect(removed).toEqual(["m1"]);
    expect(toasts[0][1]).toContain("n'était plus sur le serveur");
  });

  it("says so when the library cannot be changed after the file went", async () => {
    const { result, toasts } = await retire({ kind: "deleted" }, { stored: false });
    expect(result).toBe(false);
    expect(toasts).toEqual([
      [
        "warn",
        "« vitrail.png » : fichier supprimé du serveur, mais la bibliothèque n'a pas pu être modifiée.",
      ],
    ]);
  });

  it("a second click while the first is on its way does nothing", async () => {
    let release: (outcome: DeleteOutcome) => void = () => {};
    const deps = {
      onAir: () => false,
      deleteFromRelay: () => new Promise<DeleteOutcome>((resolve) => (release = resolve)),
      removeMedia: async () => true,
      notify: () => {},
    };
    const first = retireMedia(record, deps);
    expect(await retireMedia(record, deps)).toBe(false);
    release({ kind: "deleted" });
    expect(await first).toBe(true);
  });
});
