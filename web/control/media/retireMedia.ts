// "Retirer" on a media card: the file goes from the relay and its record from the library, unless
// a screen shows it (the outputs would lose their picture).
import type { MediaRecord } from "../library/records";
import type { DeleteOutcome } from "./deleteMedia";

export type RetireDeps = {
  /** Whether the show-wide background on air is this record's. */
  onAir(record: MediaRecord): boolean;
  deleteFromRelay(url: string): Promise<DeleteOutcome>;
  /** Resolves to whether the record was removed from the library. */
  removeMedia(id: string): Promise<boolean>;
  notify(text: string, tone: "ok" | "warn"): void;
};

const onAirText = (name: string) =>
  `« ${name} » est à l'antenne : choisissez un autre fond avant de le retirer.`;

// Records being retired: a second click while the first is on its way does nothing.
const retiring = new Set<string>();

/** Resolves to whether the record was removed. */
export async function retireMedia(record: MediaRecord, deps: RetireDeps): Promise<boolean> {
  if (retiring.has(record.id)) return false;
  if (deps.onAir(record)) {
    deps.notify(onAirText(record.name), "warn");
    return false;
  }
  retiring.add(record.id);
  try {
    const outcome = await deps.deleteFromRelay(record.url);
    switch (outcome.kind) {
      case "onAir":
        deps.notify(onAirText(record.name), "warn");
        return false;
      case "unreachable":
        deps.notify(`« ${record.name} » n'est pas retiré : le serveur est injoignable.`, "warn");
        return false;
      case "failed":
        deps.notify(
          `« ${record.name} » n'est pas retiré : suppression impossible (${outcome.status}).`,
          "warn",
        );
        return false;
      case "deleted":
      case "gone":
        break;
    }
    if (!(await deps.removeMedia(record.id).catch(() => false))) {
      deps.notify(
        `« ${record.name} » : fichier supprimé du serveur, mais la bibliothèque n'a pas pu être modifiée.`,
        "warn",
      );
      return false;
    }
    deps.notify(
      outcome.kind === "deleted"
        ? `« ${record.name} » retiré et supprimé du serveur.`
        : `« ${record.name} » retiré (le fichier n'était plus sur le serveur).`,
      "ok",
    );
    return true;
  } finally {
    retiring.delete(record.id);
  }
}
