// Prose (a sermon note, an announcement) cut into sentences and packed into slides of bounded
// length, each wrapped into short lines.

export type ProseSlide = { section: "announcement"; label: string; lines: string[] };

/** Width of a wrapped prose line, in characters. */
const PROSE_LINE_CHARS = 48;

// A sentence: non-terminators, terminators, closing marks, trailing whitespace; or the tail
// after the last terminator.
const sentencePattern = /[^.!?…]+(?:[.!?…]+["»”)]*\s*|$)/g;
const leadingTerminators = /^[.!?…]+/;

function sentencesOf(text: string): string[] {
  const body = text.replace(leadingTerminators, "");
  const sentences: string[] = [];
  for (const match of body.matchAll(sentencePattern)) {
    const sentence = match[0].trim();
    if (sentence) sentences.push(sentence);
  }
  return sentences.length ? sentences : [text];
}

/** Cuts a sentence longer than `most` at a comma, else a space, else hard at `most`. */
export function splitLongSentence(sentence: string, most: number): string[] {
  const pieces: string[] = [];
  let remainder = sentence;
  while (remainder.length > most) {
    let cut = remainder.lastIndexOf(", ", most);
    if (cut < 0 || cut < most / 2) {
      cut = remainder.lastIndexOf(" ", most);
      if (cut <= 0) cut = most;
    }
    pieces.push(remainder.slice(0, cut + 1).trim());
    remainder = remainder.slice(cut + 1).trim();
  }
  if (remainder) pieces.push(remainder);
  return pieces;
}

/** Greedy word wrap; a word longer than `width` stands on its own line. */
export function wrapWords(text: string, width: number): string[] {
  const lines: string[] = [];
  let line = "";
  for (const word of text.split(/\s+/)) {
    if (!word) continue;
    if (line && line.length + 1 + word.length > width) {
      lines.push(line);
      line = word;
    } else {
      line = line ? `${line} ${word}` : word;
    }
  }
  if (line) lines.push(line);
  return lines;
}

/** Slides "Texte 1", "Texte 2"… numbered across all blocks; a block never shares a slide. */
export function splitProse(blocks: string[][], most: number): ProseSlide[] {
  const slides: ProseSlide[] = [];
  const emit = (text: string) => {
    const trimmed = text.trim();
    if (!trimmed) return;
    slides.push({
      section: "announcement",
      label: `Texte ${slides.length + 1}`,
      lines: wrapWords(trimmed, PROSE_LINE_CHARS),
    });
  };
  for (const block of blocks) {
    const text = block.join(" ").replace(/\s+/g, " ");
    const pieces = sentencesOf(text).flatMap((s) =>
      s.length > most ? splitLongSentence(s, most) : [s],
    );
    let current = "";
    for (const piece of pieces) {
      if (current && current.length + 1 + piece.length > most) {
        emit(current);
        current = "";
      }
      current = current ? `${current} ${piece}` : piece;
    }
    emit(current);
  }
  return slides;
}
