// Chord names as musicians write them ("G", "F#m7", "Bbsus4", "G/B", German "H7"): read into a
// root, a quality kept as written and an optional bass note, and moved by semitones. Accidentals
// after a move follow the target key, so a song moved to F reads "Bb", one moved to E reads "G#";
// a chord from outside the key is named for the step it alters (in G the borrowed bVII is F and
// the bIII Bb, never A#), and a bass for its interval above the root (D/F#, E/G#).

import { SLIDE_CHORD_MAX_CHARS } from "../sync/readSlideChords";

export type Notation = "standard" | "german";

/** A key: the pitch class of its tonic (C = 0) and its mode. */
export type MusicalKey = { pitch: number; minor: boolean };

export type ChordName = {
  root: number;
  /** Everything between the root and the bass, as written: "m7", "sus4", "maj7(9)", "". */
  quality: string;
  bass?: number;
};

const NOTE_PITCH: Readonly<Record<string, number>> = {
  C: 0,
  D: 2,
  E: 4,
  F: 5,
  G: 7,
  A: 9,
  B: 11,
};

const NOTE = /^([A-H])(#|b|♯|♭)?/;

function mod12(n: number): number {
  return ((n % 12) + 12) % 12;
}

/** A note's letter and accidental at the start of `text`: its pitch and how many characters. */
function readNote(text: string, notation: Notation): { pitch: number; length: number } | undefined {
  const m = NOTE.exec(text);
  if (!m) return undefined;
  const letter = m[1];
  let pitch: number;
  if (letter === "H") {
    if (notation !== "german") return undefined;
    pitch = 11;
  } else if (letter === "B" && notation === "german") {
    // German "B" is B flat; a written "Bb" there is the same note.
    if (m[2] === "b" || m[2] === "♭") return { pitch: 10, length: 2 };
    pitch = 10;
  } else {
    pitch = NOTE_PITCH[letter];
  }
  const accidental = m[2];
  if (accidental === "#" || accidental === "♯") pitch += 1;
  else if (accidental === "b" || accidental === "♭") pitch -= 1;
  return { pitch: mod12(pitch), length: m[0].length };
}

/** A chord as written, or undefined for text that is not one ("N.C.", "x2", "unknown"). */
export function parseChord(text: string, notation: Notation = "standard"): ChordName | undefined {
  const name = text.trim();
  if (!name || name.length > SLIDE_CHORD_MAX_CHARS) return undefined;
  const root = readNote(name, notation);
  if (!root) return undefined;
  let quality = name.slice(root.length);
  let bass: number | undefined;
  const slash = quality.lastIndexOf("/");
  if (slash >= 0) {
    const note = readNote(quality.slice(slash + 1), notation);
    // "A7-9/unk" is not a slash chord: the text after the slash stays in the quality.
    if (note && note.length === quality.length - slash - 1) {
      bass = note.pitch;
      quality = quality.slice(0, slash);
    }
  }
  // A quality opens with a chord word or figure; "Gxxx" is a chart's fret shape, still a G.
  if (/\s/.test(quality)) return undefined;
  return bass === undefined ? { root: root.pitch, quality } : { root: root.pitch, quality, bass };
}

const LETTERS = "CDEFGAB";
const LETTER_PITCH = [0, 2, 4, 5, 7, 9, 11];
const SHARP_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"];
const FLAT_NAMES = ["C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"];
// How each key's tonic is written, by its pitch.
const MAJOR_TONICS = FLAT_NAMES.map((name, pitch) => (pitch === 6 ? "F#" : name));
const MINOR_TONICS = SHARP_NAMES.map((name, pitch) => (pitch === 10 ? "Bb" : name));
/**
 * The step of the scale, from the tonic's letter, that each pitch above the tonic is written on.
 * In major the raised 1st and 4th are sharp, the borrowed bIII, bVI and bVII flat; in minor the
 * bII is flat, the raised 3rd, 4th, 6th and 7th (the leading note) sharp. The same steps serve
 * both: only the scale they alter differs.
 */
const MAJOR_STEPS = [0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6];
const MINOR_STEPS = [0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6];
/** The letters between a chord's root and its bass, by the semitones between them; none for the tritone. */
const INTERVAL_STEPS = [0, 1, 1, 2, 2, 3, undefined, 4, 5, 5, 6, 6];
// Spellings a chord chart never uses: the plain name of the same note is written instead.
const UNUSED_NAMES = new Set(["E#", "B#", "Cb", "Fb"]);

type Spelled = { letter: number; name: string };

/** The key's accidentals for notes no step spells: flats for the flat keys, else sharps. */
function plainName(pitch: number, key: MusicalKey): Spelled {
  const major = mod12(key.minor ? key.pitch + 3 : key.pitch);
  const flats = [1, 3, 5, 8, 10].includes(major);
  const name = (flats ? FLAT_NAMES : SHARP_NAMES)[pitch];
  return { letter: LETTERS.indexOf(name[0]), name };
}

/** `pitch` written on the letter `letter` steps after C, when a chart would write it so. */
function onLetter(pitch: number, letter: number): Spelled | undefined {
  const l = letter % 7;
  const diff = mod12(pitch - LETTER_PITCH[l]);
  const accidental = diff === 0 ? "" : diff === 1 ? "#" : diff === 11 ? "b" : undefined;
  if (accidental === undefined) return undefined;
  const name = LETTERS[l] + accidental;
  return UNUSED_NAMES.has(name) ? undefined : { letter: l, name };
}

function spell(pitch: number, key: MusicalKey): Spelled {
  const p = mod12(pitch);
  const tonic = (key.minor ? MINOR_TONICS : MAJOR_TONICS)[mod12(key.pitch)];
  const step = (key.minor ? MINOR_STEPS : MAJOR_STEPS)[mod12(p - key.pitch)];
  return onLetter(p, LETTERS.indexOf(tonic[0]) + step) ?? plainName(p, key);
}

/** A bass written by its interval above the root (D/F#, E/G#, Fm/Ab); the key's way otherwise. */
function spellBass(bass: number, root: Spelled, rootPitch: number, key: MusicalKey): Spelled {
  const steps = INTERVAL_STEPS[mod12(bass - rootPitch)];
  const byInterval = steps === undefined ? undefined : onLetter(mod12(bass), root.letter + steps);
  return byInterval ?? spell(bass, key);
}

function inNotation(name: string, notation: Notation): string {
  if (notation !== "german") return name;
  if (name === "B") return "H";
  return name === "Bb" ? "B" : name;
}

/** A key as written: "G", "Em", "F#m", "Bb", "Hm" (German), "D minor". */
export function parseKey(text: string, notation: Notation = "standard"): MusicalKey | undefined {
  const name = text.trim();
  const note = readNote(name, notation);
  if (!note) return undefined;
  const mode = name.slice(note.length).trim().toLowerCase();
  if (mode === "" || mode === "maj" || mode === "major" || mode === "dur")
    return { pitch: note.pitch, minor: false };
  if (mode === "m" || mode === "min" || mode === "minor" || mode === "moll")
    return { pitch: note.pitch, minor: true };
  return undefined;
}

export function keyName(key: MusicalKey, notation: Notation = "standard"): string {
  return inNotation(spell(key.pitch, key).name, notation) + (key.minor ? "m" : "");
}

export function shiftKey(key: MusicalKey, semitones: number): MusicalKey {
  return { pitch: mod12(key.pitch + semitones), minor: key.minor };
}

/** The key a song's chords suggest when its file gives none: that of its first chord. */
export function keyOfChord(chord: ChordName): MusicalKey {
  return { pitch: chord.root, minor: /^m(?!aj)/.test(chord.quality) };
}

export function formatChord(
  chord: ChordName,
  key: MusicalKey,
  notation: Notation = "standard",
): string {
  const root = spell(chord.root, key);
  const name = inNotation(root.name, notation) + chord.quality;
  if (chord.bass === undefined) return name;
  return `${name}/${inNotation(spellBass(chord.bass, root, chord.root, key).name, notation)}`;
}

/**
 * A written chord moved by `semitones`, spelled for `target` (the song's key after the move).
 * A move of nothing, or text that is no chord, comes back as written.
 */
export function transposeChord(
  text: string,
  semitones: number,
  target: MusicalKey,
  notation: Notation = "standard",
): string {
  if (mod12(semitones) === 0) return text;
  const chord = parseChord(text, notation);
  if (!chord) return text;
  const moved: ChordName = { ...chord, root: mod12(chord.root + semitones) };
  if (chord.bass !== undefined) moved.bass = mod12(chord.bass + semitones);
  return formatChord(moved, target, notation);
}
