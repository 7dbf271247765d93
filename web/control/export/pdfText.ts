// What the PDF's font can print, and the text as it will be printed. jsPDF writes a character
// its font lacks as nothing at all, so every character is checked here first: kept when the font
// has it, else written with a faithful equivalent when there is one, else replaced by a visible
// mark (letters) or left out (marks), and always named, so that the PDF can say what is missing.
import { pdfFontRanges } from "./pdfFontCoverage";

/** Whether every face of the PDF's font has a glyph for the code point. */
export function isPdfPrintable(char: string): boolean {
  const code = char.codePointAt(0) ?? 0;
  let lo = 0;
  let hi = pdfFontRanges.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    const [first, last] = pdfFontRanges[mid];
    if (code < first) hi = mid - 1;
    else if (code > last) lo = mid + 1;
    else return true;
  }
  return false;
}

/** Verse numbers: the engine writes them in superscript digits, which the PDF draws raised. */
export const superscriptDigits = "⁰¹²³⁴⁵⁶⁷⁸⁹";

/** Stands in the PDF for each run of characters it cannot print. */
export const UNPRINTABLE_MARK = "[…]";

export type PdfText = {
  text: string;
  /** Scripts of the characters replaced by the mark, in French ("arabe", "emoji"…). */
  lostScripts: string[];
  /** Kinds of marks left out, in French ("accents de cantillation hébreux"…). */
  omittedMarks: string[];
};

/** Invisible characters that carry no text of their own. */
const invisible = new Set(["\u00ad", "\u200b", "\u200c", "\u2060", "\ufe0e", "\ufeff"]);
/** Direction controls: kept for the bidirectional layout, which then removes them. */
export const directionControls = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/gu;

/** Equivalents for characters the font lacks, common in text typed on other systems. */
const equivalents: Readonly<Record<string, string>> = {
  "\t": " ",
  "\u02bc": "’",
};

// Emoji need colour glyphs, and a pictograph followed by the emoji selector asks for one.
const EMOJI_SELECTOR = "\ufe0f";
const emoji = /^[\p{Emoji_Presentation}\p{Extended_Pictographic}\p{Regional_Indicator}]$/u;
/** Joiners, selectors and skin tones that belong to the emoji before them. */
const emojiPart = /^(?:\u200d|\p{Emoji_Modifier}|\p{M})$/u;

/** Scripts named in the notes; the ones that need shaping (Arabic, Indic) are never printed. */
const scriptNames: readonly [RegExp, string][] = [
  [emoji, "emoji"],
  [/\p{Script=Arabic}/u, "arabe"],
  [/\p{Script=Hebrew}/u, "hébreu"],
  [/\p{Script=Greek}/u, "grec"],
  [/\p{Script=Cyrillic}/u, "cyrillique"],
  [/\p{Script=Syriac}/u, "syriaque"],
  [/\p{Script=Armenian}/u, "arménien"],
  [/\p{Script=Georgian}/u, "géorgien"],
  [/\p{Script=Ethiopic}/u, "éthiopien"],
  [/\p{Script=Devanagari}/u, "devanagari"],
  [/\p{Script=Bengali}/u, "bengali"],
  [/\p{Script=Tamil}/u, "tamoul"],
  [/\p{Script=Thai}/u, "thaï"],
  [/\p{Script=Han}/u, "chinois"],
  [/[\p{Script=Hiragana}\p{Script=Katakana}]/u, "japonais"],
  [/\p{Script=Hangul}/u, "coréen"],
  [/\p{Script=Latin}/u, "latin"],
];
const OTHER_SCRIPT = "autres écritures";

function scriptOf(char: string): string {
  return scriptNames.find(([pattern]) => pattern.test(char))?.[1] ?? OTHER_SCRIPT;
}

function markName(char: string): string {
  const code = char.codePointAt(0) ?? 0;
  return code >= 0x0591 && code <= 0x05af
    ? "accents de cantillation hébreux"
    : "signes diacritiques";
}

const allPrintable = (text: string) => text !== "" && [...text].every(isPdfPrintable);

/** A character the font lacks, written with ones it has, when that keeps the same letters. */
function equivalent(char: string): string | undefined {
  const mapped = equivalents[char];
  if (mapped !== undefined) return mapped;
  // Canonical decomposition: the same letter with its marks apart ("ǘ" as "ü" and an acute).
  const decomposed = char.normalize("NFD");
  if (allPrintable(decomposed)) return decomposed;
  // Compatibility forms: ligatures, full-width and styled letters ("ﬃ", "Ａ").
  const compatible = char.normalize("NFKC");
  return allPrintable(compatible) ? compatible : undefined;
}

/**
 * The text as the PDF will print it. Superscript digits are kept for the drawing step. A run of
 * unprintable characters, with the spaces and marks inside it, becomes one `UNPRINTABLE_MARK`.
 */
export function toPdfText(input: string): PdfText {
  const lost = new Set<string>();
  const omitted = new Set<string>();
  const chars = [...input.normalize("NFC")];
  let out = "";
  let gap = "";
  let inRun = false;
  const unprintable = (script: string) => {
    lost.add(script);
    if (!inRun) out += UNPRINTABLE_MARK;
    inRun = true;
    gap = "";
  };
  for (let i = 0; i < chars.length; i++) {
    const char = chars[i];
    if (invisible.has(char) || (/\p{Cc}/u.test(char) && char !== "\n" && char !== "\t")) continue;
    if (inRun && emojiPart.test(char)) continue;
    if (chars[i + 1] === EMOJI_SELECTOR || (emoji.test(char) && !isPdfPrintable(char))) {
      unprintable("emoji");
      continue;
    }
    const near = char === "\n" || isPdfPrintable(char) ? char : equivalent(char);
    if (near === undefined) {
      if (/^\p{M}$/u.test(char)) omitted.add(markName(char));
      else unprintable(scriptOf(char));
    } else if (inRun && /^[ \u00a0\u202f\p{P}]+$/u.test(near)) {
      gap += near; // kept only if printable text follows before the run goes on
    } else {
      out += gap + near;
      gap = "";
      inRun = false;
    }
  }
  return { text: out + gap, lostScripts: [...lost], omittedMarks: [...omitted] };
}
