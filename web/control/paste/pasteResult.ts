// The paste dialog's logic: the parse it previews, the title the result takes and the item it
// saves. Runs on every keystroke, without debounce, so the preview follows the typing.
import { foldChordLines, isChordLine } from "../../music/chordLines";
import { hasInlineChords, splitInlineChords } from "../../music/inlineChords";
import type { Section, Slide, SlideChord, SlideText } from "../../sync/liveState";
import { DEFAULT_SONG_TITLE } from "../library/itemTemplates";
import { newId } from "../../sync/newId";
import { parseSongText, type ParsedSlide, type SongParse } from "../library/parseSongText";
import type { Item } from "../library/records";

export type PasteMode = "auto" | "song" | "prose";

export const LINES_PER_SLIDE_CHOICES = [2, 3, 4, 5, 6] as const;
export const DEFAULT_LINES_PER_SLIDE = 4;
const DEFAULT_PROSE_TITLE = "Texte";

/** A parsed slide with its chords and, for a paste in two languages, its second language. */
export type PastedSlide = ParsedSlide & { chords?: SlideChord[]; secondary?: string[] };
export type PasteParse = Omit<SongParse, "slides"> & { slides: PastedSlide[] };

/**
 * The parse of a paste; chords typed above the lyrics or in brackets come out of the lines and
 * are kept beside them, for the stage display only.
 */
export function parsePaste(text: string, maxLines: number, mode: PasteMode): PasteParse {
  const lines = text.split(/\r\n?|\n/);
  const folded = lines.some((l) => isChordLine(l)) ? foldChordLines(lines).join("\n") : text;
  const parse = parseSongText(folded, { maxLines, mode: mode === "auto" ? undefined : mode });
  const slides = parse.slides.map((slide): PastedSlide => {
    if (!hasInlineChords(slide.lines)) return slide;
    const { lines, chords } = splitInlineChords(slide.lines);
    return chords.length ? { ...slide, lines, chords } : { ...slide, lines };
  });
  return { ...parse, slides: slides.filter((s) => s.lines.length) };
}

function textOf(slide: PastedSlide): SlideText {
  return slide.chords?.length
    ? { lines: slide.lines, chords: slide.chords }
    : { lines: slide.lines };
}

/** The typed title, else the detected one, else the edited item's, else the mode's default. */
export function resultTitle(
  typed: string,
  parse: Pick<SongParse, "title" | "mode">,
  editedTitle?: string,
): string {
  return (
    typed.trim() ||
    parse.title ||
    editedTitle ||
    (parse.mode === "prose" ? DEFAULT_PROSE_TITLE : DEFAULT_SONG_TITLE)
  );
}

/** One chip per section, in order of first appearance. */
export function sectionChips(slides: readonly Pick<ParsedSlide, "section">[]): Section[] {
  return [...new Set(slides.map((s) => s.section))];
}

/** "3 diapositives · chant détecté". */
export function parseSummary(parse: PasteParse): string {
  const n = parse.slides.length;
  const found = parse.mode === "prose" ? "texte détecté" : "chant détecté";
  const chorded = parse.slides.some((s) => s.chords?.length);
  return `${n} diapositive${n > 1 ? "s" : ""} · ${found}${chorded ? " · accords gardés pour le retour scène" : ""}`;
}

/** A parsed slide as the preview draws it: prose as announcement slides, songs as songs. */
export function previewSlide(parsed: PastedSlide, index: number, mode: SongParse["mode"]): Slide {
  const kind = mode === "prose" ? "announcement" : "song";
  return {
    id: `preview-${index}`,
    kind,
    section: parsed.section,
    label: parsed.label,
    text: textOf(parsed),
    ...(parsed.secondary?.length ? { secondary: { lines: parsed.secondary } } : {}),
  };
}

/** Saved slides are song slides, also in prose mode, each with a new id. */
export function savedSlides(parse: PasteParse): Slide[] {
  return parse.slides.map((s) => ({
    id: newId(),
    kind: "song",
    section: s.section,
    label: s.label,
    text: textOf(s),
    ...(s.secondary?.length ? { secondary: { lines: s.secondary } } : {}),
  }));
}

export function createdItem(title: string, slides: Slide[], now: number): Item {
  return { id: newId(), kind: "song", title, slides, createdAt: now, updatedAt: now };
}

export function editedItem(item: Item, title: string, slides: Slide[], now: number): Item {
  return { ...item, title, slides, updatedAt: now };
}

export function createdToast(title: string, slideCount: number): string {
  return `« ${title} » créé · ${slideCount} diapositive${slideCount > 1 ? "s" : ""}`;
}

export const EDITED_TOAST = "Paroles mises à jour";
