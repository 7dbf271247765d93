// An imported song into a library item: the singing order decides the slides, each section split
// with the same line limit as a pasted song, and the credits kept beside the slides.

import type { Slide, SlideChord, SlideText } from "../../../sync/liveState";
import { newId } from "../../../sync/newId";
import { DEFAULT_MAX_LINES, inParts, splitLinesEvenly } from "../../library/parseSongText";
import type { Item, SongCredits } from "../../library/records";
import type { ImportedSection, ImportedSong } from "./songRecord";

function creditsOf(song: ImportedSong): SongCredits | undefined {
  const credits: SongCredits = {};
  if (song.authors.length) credits.authors = song.authors.map((a) => ({ ...a }));
  if (song.copyright) credits.copyright = song.copyright;
  if (song.ccli) credits.ccli = song.ccli;
  const book = song.songbooks[0];
  if (book) credits.songbook = { ...book };
  return Object.keys(credits).length ? credits : undefined;
}

/** The chords of the section's lines `first` to `first + count`, numbered from the slide's first line. */
function chordsOfLines(
  chords: readonly SlideChord[] | undefined,
  first: number,
  count: number,
): SlideChord[] {
  return (chords ?? [])
    .filter((c) => c.line >= first && c.line < first + count)
    .map((c) => ({ ...c, line: c.line - first }));
}

/** The section's lines cut where the file started a new slide. */
function slidesOf(section: ImportedSection): string[][] {
  if (!section.breaks?.length) return [section.lines];
  const cuts = [0, ...section.breaks, section.lines.length];
  return cuts.slice(1).map((end, i) => section.lines.slice(cuts[i], end));
}

/** The slides of one section: the file's own cuts, each split with the line limit. */
function sectionSlides(section: ImportedSection, maxLines: number): Slide[] {
  const chunks = slidesOf(section).flatMap((lines) => splitLinesEvenly(lines, maxLines));
  const seconds = inParts(section.secondary ?? [], chunks.length);
  let first = 0;
  return chunks.map((lines, i) => {
    const text: SlideText = { lines };
    const secondary = seconds[i];
    const chords = chordsOfLines(section.chords, first, lines.length);
    if (chords.length) text.chords = chords;
    first += lines.length;
    return {
      id: newId(),
      kind: "song",
      section: section.section,
      label: chunks.length > 1 ? `${section.label} (${i + 1}/${chunks.length})` : section.label,
      text,
      ...(secondary?.length ? { secondary: { lines: secondary } } : {}),
    };
  });
}

export function songToItem(song: ImportedSong, now: number, maxLines = DEFAULT_MAX_LINES): Item {
  const slidesOfSections = (indexes: readonly number[]) =>
    indexes.flatMap((index) => sectionSlides(song.sections[index], maxLines));
  const slides = slidesOfSections(song.order);
  const unsung = slidesOfSections(song.unsung ?? []);
  const item: Item = {
    id: newId(),
    kind: "song",
    title: song.titles[0] ?? "",
    slides,
    createdAt: now,
    updatedAt: now,
  };
  if (unsung.length) item.unsung = unsung;
  const credits = creditsOf(song);
  if (credits) item.credits = credits;
  if (song.music) item.music = { ...song.music };
  return item;
}
