// A song's key, transpose and capo from an untrusted record (the library or the relay).

import type { SongMusic } from "./liveState";
import { fieldsOf, optionalText } from "./fieldReaders";

export const SONG_KEY_MAX_CHARS = 12;
/** Past this fret a capo is a typing slip. */
export const CAPO_MAX_FRET = 11;

/** A move in semitones brought into -11…11, keeping its direction. */
export function wrapSemitones(semitones: number): number {
  return Math.trunc(semitones) % 12;
}

export function readSongMusic(value: unknown): SongMusic | undefined {
  const f = fieldsOf(value);
  if (!f) return undefined;
  const music: SongMusic = {};
  const key = optionalText(f.key)?.trim();
  if (key && key.length <= SONG_KEY_MAX_CHARS) music.key = key;
  if (Number.isInteger(f.transpose) && (f.transpose as number) % 12 !== 0)
    music.transpose = wrapSemitones(f.transpose as number);
  const capo = f.capo as number;
  if (Number.isInteger(capo) && capo > 0 && capo <= CAPO_MAX_FRET) music.capo = capo;
  if (f.notation === "german") music.notation = "german";
  return Object.keys(music).length ? music : undefined;
}
