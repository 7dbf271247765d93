// From typed input to scripture slides, choosing the versions; every failure is a message.

import type { DualLayout, Slide } from "../../sync/liveState";
import type { BibleReference } from "./bibleReference";
import type { BibleVersion } from "./bibleVersion";
import { parseReference } from "./parseReference";
import { passageToSlides } from "./passageToSlides";
import { formatReference } from "./referenceText";

export type PassageLookup =
  { slides: Slide[]; ref: BibleReference; title: string } | { error: string };

export type LookupOptions = {
  secondaryCode?: string;
  layout?: DualLayout;
  groupChars?: number;
  makeId?: () => string;
};

const DEMO_SOURCE_PREFIX = "Démo";

export function lookupPassage(
  input: string,
  versions: readonly BibleVersion[],
  defaultCode: string,
  options: LookupOptions = {},
): PassageLookup {
  const ref = parseReference(
    input,
    versions.map((version) => version.code),
  );
  if (!ref) return { error: `Référence non reconnue : « ${input} »` };
  const byCode = (code: string | undefined): BibleVersion | undefined =>
    code === undefined ? undefined : versions.find((version) => version.code === code);
  const primary = byCode(ref.version) ?? byCode(defaultCode) ?? versions[0];
  if (!primary) return { error: "Aucune Bible installée." };
  const candidate = byCode(options.secondaryCode);
  const secondary = candidate && candidate.code !== primary.code ? candidate : undefined;

  const slides = passageToSlides(primary, ref, {
    groupChars: options.groupChars,
    layout: options.layout,
    secondary,
    makeId: options.makeId,
  });
  if (slides.length === 0) {
    const hint = primary.source.startsWith(DEMO_SOURCE_PREFIX)
      ? " (extraits de démonstration : importez la version complète)"
      : "";
    return { error: `${formatReference(ref, "fr")} n'est pas dans ${primary.code}${hint}.` };
  }
  const versionsShown = secondary ? `${primary.code} + ${secondary.code}` : primary.code;
  return { slides, ref, title: `${formatReference(ref, primary.lang)} · ${versionsShown}` };
}
