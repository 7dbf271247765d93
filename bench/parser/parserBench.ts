// Times the song parser on the inputs the paste dialog must keep up with. Bundled once and run
// unchanged in Node and in Chromium, so both engines time the same code on the same texts.

import { parseSongText } from "../../web/control/library/parseSongText";

/** The paste dialog re-parses on every keystroke; a frame budget leaves room for rendering. */
export const TARGET_MS = 2;

export type BenchRow = {
  name: string;
  /** Median milliseconds per call. */
  medianMs: number;
  /** Median of the peer (line normalising and splitting only) on the same text. */
  peerMs: number;
  calls: number;
  detail: string;
};

const words = (
  "lumière grâce amour paix joie gloire chemin espérance cœur vie lumière nuit matin " +
  "louange Seigneur fidèle force repos salut pardon chant âme source parole royaume"
).split(" ");

/** A deterministic generator so every run and every engine parses the very same texts. */
function randomWords(seed: number) {
  let state = seed;
  const next = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
  return (count: number) =>
    Array.from(
      { length: count },
      () => words[Math.floor(next() * words.length)],
    ).join(" ");
}

/** 300 lines: headed sections of 4 to 9 lines, bare repeats, blank lines, CR LF line ends. */
export function song300(withHeadings: boolean): string {
  const pick = randomWords(7);
  const lines: string[] = [
    withHeadings ? "Titre : Chant de test" : "Chant de test",
    "",
  ];
  let verse = 0;
  while (lines.length < 300) {
    const chorus = lines.length % 3 === 0;
    if (withHeadings) lines.push(chorus ? "Refrain" : `Couplet ${++verse}`);
    const count =
      withHeadings && chorus && verse > 1 ? 0 : 4 + (lines.length % 6);
    for (let i = 0; i < count; i++) lines.push(`${pick(5 + (i % 4))},   `);
    lines.push("");
  }
  return lines.slice(0, 300).join("\r\n");
}

/** 5,000 words of prose in paragraphs of long lines, as pasted from a word processor. */
export function prose5000(): string {
  const pick = randomWords(11);
  const paragraphs: string[] = [];
  let total = 0;
  while (total < 5000) {
    const sentences: string[] = [];
    for (let s = 0; s < 6 && total < 5000; s++) {
      const n = Math.min(8 + ((total + s) % 23), 5000 - total);
      total += n;
      const text = pick(n);
      sentences.push(s % 3 === 1 ? `${text.replace(" ", ", ")} !` : `${text}.`);
    }
    paragraphs.push(sentences.join(" "));
  }
  return paragraphs.join("\n\n");
}

/** The least any parser must do: normalise line ends and cut the text into trimmed lines. */
function peer(text: string): number {
  return text
    .replace(/\r\n?/g, "\n")
    .split("\n")
    .map((l) => l.trim())
    .filter(Boolean).length;
}

let sink = 0;

/** Median per-call time over samples of batched calls (timer resolution is coarse in browsers). */
function median(
  fn: () => void,
  samples = 31,
  sampleMs = 20,
): { ms: number; calls: number } {
  for (let i = 0; i < 20; i++) fn();
  let batch = 1;
  for (;;) {
    const start = performance.now();
    for (let i = 0; i < batch; i++) fn();
    if (performance.now() - start >= sampleMs || batch >= 1 << 20) break;
    batch *= 2;
  }
  const perCall: number[] = [];
  for (let s = 0; s < samples; s++) {
    const start = performance.now();
    for (let i = 0; i < batch; i++) fn();
    perCall.push((performance.now() - start) / batch);
  }
  perCall.sort((a, b) => a - b);
  return { ms: perCall[Math.floor(samples / 2)], calls: batch * samples };
}

export function runParserBench(): BenchRow[] {
  const cases = [
    { name: "song, 300 lines, headings", text: song300(true) },
    { name: "song, 300 lines, no heading", text: song300(false) },
    { name: "prose, 5,000 words", text: prose5000() },
  ];
  return cases.map(({ name, text }) => {
    const parsed = parseSongText(text);
    const parse = median(() => {
      sink += parseSongText(text).slides.length;
    });
    const base = median(() => {
      sink += peer(text);
    });
    const lineCount = text.split(/\r\n|\n/).length;
    const wordCount = text.split(/\s+/).filter(Boolean).length;
    return {
      name,
      medianMs: parse.ms,
      peerMs: base.ms,
      calls: parse.calls,
      detail: `${lineCount} lines, ${wordCount} words → ${parsed.mode}, ${parsed.slides.length} slides`,
    };
  });
}

export function benchSink(): number {
  return sink;
}
