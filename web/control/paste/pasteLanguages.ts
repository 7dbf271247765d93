// A paste in two languages: the first language's lines become the slides, the second's go under
// them as each slide's second language, the way the outputs' language choice expects.
import type { SlideChord } from "../../sync/liveState";
import { parsePaste, type PasteMode, type PasteParse, type PastedSlide } from "./pasteResult";

/** One language; the second after the first, section by section; or a line of each in turn. */
export const pasteLanguageForms = ["single", "blocks", "alternating"] as const;
export type PasteLanguageForm = (typeof pasteLanguageForms)[number];

export const pasteLanguageLabels: Record<PasteLanguageForm, string> = {
  single: "Une langue",
  blocks: "Deux langues : deux blocs",
  alternating: "Deux langues : lignes alternées",
};

/** Even lines are the first language, odd lines the second; chords stay on the first's lines. */
function splitAlternating(slide: PastedSlide): PastedSlide {
  const lines = slide.lines.filter((_, i) => i % 2 === 0);
  const second = slide.lines.filter((_, i) => i % 2 === 1);
  const chords: SlideChord[] = (slide.chords ?? [])
    .filter((c) => c.line % 2 === 0)
    .map((c) => ({ ...c, line: c.line / 2 }));
  const { chords: _all, ...rest } = slide;
  return {
    ...rest,
    lines,
    ...(chords.length ? { chords } : {}),
    ...(second.length ? { secondary: second } : {}),
  };
}

/** The paste read as `form`: for two languages, each slide of the first carries the second's. */
export function parsePasteLanguages(
  text: string,
  maxLines: number,
  mode: PasteMode,
  form: PasteLanguageForm,
): PasteParse {
  if (form === "alternating") {
    // Each slide takes its lines in pairs, so it holds as many of the first language as asked.
    const parse = parsePaste(text, maxLines * 2, mode);
    return { ...parse, slides: parse.slides.map(splitAlternating) };
  }
  const blocks = text.split(/\n[ \t]*\n/).filter((b) => b.trim() !== "");
  if (form === "single" || blocks.length < 2) return parsePaste(text, maxLines, mode);
  // The first half of the blocks is the first language, the rest its translation in order.
  const half = Math.ceil(blocks.length / 2);
  const first = parsePaste(blocks.slice(0, half).join("\n\n"), maxLines, mode);
  const second = parsePaste(blocks.slice(half).join("\n\n"), maxLines, mode);
  return {
    ...first,
    slides: first.slides.map((slide, i) => {
      const lines = second.slides[i]?.lines;
      return lines?.length ? { ...slide, secondary: lines } : slide;
    }),
  };
}
