// Recognises the section headings people type above lyrics: "Couplet 1", "[Refrain]", "R:",
// "Pre-chorus: first line"… A line that is not a heading is a lyric line.

import type { Section } from "../../sync/liveState";

export type SongSection = Extract<
  Section,
  "verse" | "chorus" | "prechorus" | "bridge" | "tag" | "intro" | "outro"
>;

export type SectionHeading = {
  section: SongSection;
  /** The number written after the name (1 or 2 digits). */
  number?: number;
  /** Text written after the heading's separator on the same line. */
  rest?: string;
};

/** Lines longer than this are lyrics whatever they start with. */
export const MAX_HEADING_CHARS = 60;

// Heading names after normalisation (no accents, lower case, single spaces).
const sectionNames = new Map<string, SongSection>();
const nameTable: [SongSection, string[]][] = [
  [
    "prechorus",
    ["pre", "prerefrain", "pre refrain", "pre-refrain", "prechorus", "pre chorus", "pre-chorus"],
  ],
  ["verse", ["couplet", "strophe", "verse", "verset", "vers", "v"]],
  ["chorus", ["refrain", "chorus", "ref", "r", "cho", "ch"]],
  ["bridge", ["pont", "bridge", "b", "bri"]],
  ["tag", ["tag", "vamp", "interlude"]],
  ["intro", ["intro"]],
  ["outro", ["outro", "final", "fin", "coda", "ending"]],
];
for (const [section, names] of nameTable) for (const name of names) sectionNames.set(name, section);

// The whole heading form. The name is lazy so the shortest name that lets the line fit wins
// ("Refrain - Amen" is "Refrain" with the rest "Amen"). The lookahead keeps a name ending in
// "pre" (any accent on the "e", since names are compared without accents) from stopping before
// "-refrain"/"-chorus": the hyphenated word is the name then.
const L = "A-Za-z\\u00C0-\\u00FF";
const headingForm = new RegExp(
  `^\\s*[\\[(]?\\s*([${L}][${L}\\s-]{0,14}?)` +
    `(?!(?<=(?:^|[^${L}])pr[eéèêë])-(?:refrain|chorus)(?![${L}]))` +
    `\\s*(\\d{1,2})?\\s*[\\])]?\\s*(?:[:.\\u2013-]\\s*(.*))?$`,
  "i",
);
const bracketOrColon = /[[(:]/;

const nonAscii = /[\u0080-\uffff]/;
const combiningDiacritics = /[\u0300-\u036f]/g;
// Every combining mark lies at U+0300 or above; the common Latin ones are in the block above.
const pastSpacingModifiers = /[\u0300-\uffff]/;

/** Accents dropped by canonical decomposition, lower case, trimmed. */
export function foldAccents(text: string): string {
  let folded = text;
  // The decomposition and the Unicode property scan are the costly steps; most lines of French
  // and English lyrics need neither, or only the Latin diacritics.
  if (nonAscii.test(text)) {
    folded = text.normalize("NFD").replace(combiningDiacritics, "");
    if (pastSpacingModifiers.test(folded)) folded = folded.replace(/\p{M}/gu, "");
  }
  return folded.toLowerCase().trim();
}

export function detectSectionHeading(line: string): SectionHeading | undefined {
  if (line.trim().length > MAX_HEADING_CHARS) return undefined;
  const match = headingForm.exec(line);
  if (!match) return undefined;
  const name = foldAccents(match[1]);
  const number = match[2] === undefined ? undefined : Number(match[2]);
  // One bare letter is only a heading when it is marked as one: "R:" or "(R)", not "R" or "R.".
  if (name.length === 1 && number === undefined && !bracketOrColon.test(line)) return undefined;
  let section: SongSection | undefined;
  if (name === "c") section = number === undefined ? "chorus" : "verse";
  else section = sectionNames.get(name.replace(/\s+/g, " "));
  if (!section) return undefined;
  const heading: SectionHeading = { section };
  if (number !== undefined) heading.number = number;
  const rest = match[3]?.trim();
  if (rest) heading.rest = rest;
  return heading;
}
