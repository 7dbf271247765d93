// What the PDF's standard Helvetica can print. Its fonts carry the Windows Latin-1 set only
// (ASCII, Latin-1 and a few typographic signs: œ Œ « » ’ “ ” — – … € …); jsPDF writes any other
// character as unrelated bytes, so each one is mapped to a faithful equivalent when there is one
// and otherwise replaced by a visible mark, never passed through.

const winAnsiExtras = "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";

export function isPdfEncodable(char: string): boolean {
  const code = char.codePointAt(0) ?? 0;
  return (
    (code >= 0x20 && code <= 0x7e) || (code >= 0xa0 && code <= 0xff) || winAnsiExtras.includes(char)
  );
}

/** Verse numbers: the engine writes them in superscript digits, which the PDF draws raised. */
export const superscriptDigits = "⁰¹²³⁴⁵⁶⁷⁸⁹";

/** Equivalents for characters common in French text typed on other systems. */
const equivalents: Readonly<Record<string, string>> = {
  "\u202f": "\u00a0", // narrow no-break space before « » ; : ! ?
  "\u2007": "\u00a0",
  "\u2060": "",
  "\u200b": "",
  "\u200c": "",
  "\u200d": "",
  "\ufeff": "",
  "\u00ad": "",
  "\t": " ",
  "\u2010": "-",
  "\u2011": "-",
  "\u2012": "–",
  "\u2212": "-",
  "\u02bc": "’",
  "\u2032": "’",
};

/** Stands in the PDF for each run of characters it cannot print. */
export const UNPRINTABLE_MARK = "[…]";

export type PdfText = {
  text: string;
  /** Scripts of the characters that were replaced by the mark, in French ("hébreu", "grec"…). */
  lostScripts: string[];
};

const scriptNames: readonly [RegExp, string][] = [
  [/\p{Script=Hebrew}/u, "hébreu"],
  [/\p{Script=Greek}/u, "grec"],
  [/\p{Script=Cyrillic}/u, "cyrillique"],
  [/\p{Script=Arabic}/u, "arabe"],
  [/\p{Extended_Pictographic}/u, "emoji"],
];
const OTHER_SCRIPT = "autres écritures";

function scriptOf(char: string): string {
  return scriptNames.find(([pattern]) => pattern.test(char))?.[1] ?? OTHER_SCRIPT;
}

/** Latin letters outside the set lose their accent rather than the whole letter ("ă" → "a"). */
function approximate(char: string): string | undefined {
  const compatible = char.normalize("NFKC");
  if ([...compatible].every(isPdfEncodable)) return compatible;
  const bare = char.normalize("NFKD").replace(/\p{M}/gu, "");
  return bare && [...bare].every(isPdfEncodable) ? bare : undefined;
}

/**
 * The text as the PDF will print it. Superscript digits are kept for the drawing step. A run of
 * unprintable characters, with the spaces and marks inside it, becomes one `UNPRINTABLE_MARK`.
 */
export function toPdfText(input: string): PdfText {
  const lost = new Set<string>();
  let out = "";
  let gap = "";
  let inRun = false;
  for (const char of input.normalize("NFC")) {
    const mapped = equivalents[char] ?? (/\p{Cc}/u.test(char) && char !== "\n" ? "" : char);
    // Marks left after composition have no letter of their own to print.
    if (mapped === "" || /^\p{M}$/u.test(mapped)) continue;
    const printable =
      mapped === "\n" || superscriptDigits.includes(mapped) || [...mapped].every(isPdfEncodable);
    const near = printable ? mapped : approximate(mapped);
    if (near === undefined) {
      lost.add(scriptOf(mapped));
      if (!inRun) out += UNPRINTABLE_MARK;
      inRun = true;
      gap = "";
    } else if (inRun && /^[ \u00a0\p{P}]$/u.test(near)) {
      gap += near; // kept only if printable text follows before the run goes on
    } else {
      out += gap + near;
      gap = "";
      inRun = false;
    }
  }
  return { text: out + gap, lostScripts: [...lost] };
}
