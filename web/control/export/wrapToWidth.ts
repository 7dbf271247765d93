// Greedy word wrapping against a measured width, shared by the verse cards and the PDF.

/** Width of a text as it will be drawn, in the caller's unit. */
export type Measure = (text: string) => number;

/**
 * Splits at white space and fills each line while the measured line stays within `width`. A word
 * wider than the width stands alone on its line.
 */
export function wrapToWidth(text: string, width: number, measure: Measure): string[] {
  const lines: string[] = [];
  let current = "";
  for (const word of text.split(/\s+/)) {
    if (!word) continue;
    const candidate = current ? `${current} ${word}` : word;
    if (!current || measure(candidate) <= width) {
      current = candidate;
    } else {
      lines.push(current);
      current = word;
    }
  }
  if (current) lines.push(current);
  return lines;
}
