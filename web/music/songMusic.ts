// How a band plays a song: the key its file gives, a move in semitones and a capo. The stage shows
// each chord moved by the transpose, then lowered by the capo to the shape the guitarist plays.

import type { SlideChord, SongMusic } from "../sync/liveState";
import {
  keyName,
  keyOfChord,
  parseChord,
  parseKey,
  shiftKey,
  transposeChord,
  type MusicalKey,
  type Notation,
} from "./chordName";

export type { SongMusic } from "../sync/liveState";

/** The song's key: as its file gives it, else that of its first chord. */
export function songKey(music: SongMusic | undefined, firstChord?: string): MusicalKey | undefined {
  const notation = music?.notation ?? "standard";
  const given = music?.key ? parseKey(music.key, notation) : undefined;
  if (given) return given;
  const chord = firstChord === undefined ? undefined : parseChord(firstChord, notation);
  return chord ? keyOfChord(chord) : undefined;
}

/** The key the band hears (after the transpose) and the key of the shapes it plays (after the capo). */
export function playedKeys(
  key: MusicalKey,
  music: SongMusic | undefined,
): { sounding: MusicalKey; shapes: MusicalKey } {
  const sounding = shiftKey(key, music?.transpose ?? 0);
  return { sounding, shapes: shiftKey(sounding, -(music?.capo ?? 0)) };
}

/** Chords as the stage shows them: moved by the transpose, lowered by the capo. */
export function playedChords(
  chords: readonly SlideChord[],
  music: SongMusic | undefined,
  key: MusicalKey | undefined,
): SlideChord[] {
  const shift = (music?.transpose ?? 0) - (music?.capo ?? 0);
  const notation: Notation = music?.notation ?? "standard";
  const from = key ?? songKey(music, chords[0]?.chord);
  if (!from || shift % 12 === 0) return chords.map((c) => ({ ...c }));
  const target = playedKeys(from, music).shapes;
  return chords.map((c) => ({ ...c, chord: transposeChord(c.chord, shift, target, notation) }));
}

/**
 * The key as the band reads it: "A", "A (+2)" after a transpose, "A · capo 2 : G" with a capo;
 * undefined when neither the song nor its chords give one.
 */
export function musicLabel(music: SongMusic | undefined, firstChord?: string): string | undefined {
  const key = songKey(music, firstChord);
  if (!key) return undefined;
  const notation = music?.notation ?? "standard";
  const { sounding, shapes } = playedKeys(key, music);
  const move = music?.transpose ? ` (${music.transpose > 0 ? "+" : ""}${music.transpose})` : "";
  const capo = music?.capo ? ` · capo ${music.capo} : ${keyName(shapes, notation)}` : "";
  return keyName(sounding, notation) + move + capo;
}
