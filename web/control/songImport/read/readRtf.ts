// The text of an RTF document, paragraph by paragraph. Song programs store slide text as RTF:
// fonts, colours and layout around a few lines. Only what is read aloud is kept: plain text,
// paragraph and line breaks, "\'hh" bytes in the document's code page and "\uN" characters.
// Tables of fonts, colours and styles, pictures and list numbering are skipped whole.

import { decodeWindows1252 } from "./decodeSongText";

/** Groups that hold no text of the document, whatever follows their first word. */
const SKIPPED_GROUPS = new Set([
  "fonttbl",
  "colortbl",
  "stylesheet",
  "info",
  "pict",
  "object",
  "header",
  "headerl",
  "headerr",
  "headerf",
  "footer",
  "footerl",
  "footerr",
  "footerf",
  "footnote",
  "listtable",
  "listoverridetable",
  "rsidtbl",
  "revtbl",
  "generator",
  "xmlnstbl",
  "themedata",
  "colorschememapping",
  "latentstyles",
  "datastore",
  "fldinst",
  "pntext",
  "pntxta",
  "pntxtb",
  "pn",
  "pnseclvl",
  "filetbl",
  "mmathpr",
]);

const BREAKS = new Set(["par", "line", "sect", "page", "row"]);

const SYMBOLS: Readonly<Record<string, string>> = {
  tab: " ",
  emdash: "—",
  endash: "–",
  emspace: " ",
  enspace: " ",
  qmspace: " ",
  bullet: "•",
  lquote: "‘",
  rquote: "’",
  ldblquote: "“",
  rdblquote: "”",
  cell: " ",
};

/** Code pages the engines decode by name; windows-1252 is decoded by hand (see decodeSongText). */
const CODE_PAGE_LABELS: Readonly<Record<number, string>> = {
  437: "ibm866",
  850: "ibm866",
  866: "ibm866",
  874: "windows-874",
  932: "shift_jis",
  936: "gbk",
  949: "euc-kr",
  950: "big5",
  1250: "windows-1250",
  1251: "windows-1251",
  1253: "windows-1253",
  1254: "windows-1254",
  1255: "windows-1255",
  1256: "windows-1256",
  1257: "windows-1257",
  1258: "windows-1258",
  10000: "macintosh",
};
const DEFAULT_CODE_PAGE = 1252;

// \fcharset numbers of a font table to the code pages they stand for.
const CHARSET_CODE_PAGES: Readonly<Record<number, number>> = {
  0: 1252,
  77: 10000,
  128: 932,
  129: 949,
  134: 936,
  136: 950,
  161: 1253,
  162: 1254,
  163: 1258,
  177: 1255,
  178: 1256,
  186: 1257,
  204: 1251,
  222: 874,
  238: 1250,
};

export function decodeCodePage(bytes: Uint8Array, codePage: number): string {
  const label = CODE_PAGE_LABELS[codePage];
  if (label) {
    try {
      return new TextDecoder(label).decode(bytes);
    } catch {
      // An engine without that table: windows-1252 keeps the ASCII and most Latin letters.
    }
  }
  return decodeWindows1252(bytes);
}

type Group = { skip: boolean; uc: number; font: number };

const isLetter = (c: number) => (c >= 97 && c <= 122) || (c >= 65 && c <= 90);
const isDigit = (c: number) => c >= 48 && c <= 57;

/** Whether the text is an RTF document, after any leading white space. */
export function isRtf(text: string): boolean {
  return /^\s*\{\\rtf/.test(text);
}

/**
 * The document's paragraphs, in order, as they read (empty ones kept: a blank paragraph
 * separates slides in several programs). Never throws; an unclosed group ends the text.
 */
export function readRtf(rtf: string): string[] {
  const lines: string[] = [];
  let line = "";
  let codePage = DEFAULT_CODE_PAGE;
  const fontCodePages = new Map<number, number>();
  let pendingBytes: number[] = [];
  let group: Group = { skip: false, uc: 1, font: -1 };
  const stack: Group[] = [];
  // Characters still to drop after a \uN (its fallback for readers without Unicode).
  let toSkip = 0;
  // In the font table: the font being described, so its \fcharset gives its code page.
  let tableFont = -1;
  let inFontTable = 0;

  const flushBytes = () => {
    if (!pendingBytes.length) return;
    const page = fontCodePages.get(group.font) ?? codePage;
    line += decodeCodePage(Uint8Array.from(pendingBytes), page);
    pendingBytes = [];
  };
  const emit = (text: string) => {
    if (group.skip) return;
    if (toSkip > 0) {
      toSkip--;
      return;
    }
    flushBytes();
    line += text;
  };
  const breakLine = () => {
    flushBytes();
    lines.push(line);
    line = "";
  };

  let i = 0;
  const n = rtf.length;
  // Whether the next control word is the first of its group (a destination's name).
  let groupStart = false;
  while (i < n) {
    const c = rtf.charCodeAt(i);
    if (c === 0x7b /* { */) {
      flushBytes();
      stack.push(group);
      group = { ...group };
      if (inFontTable) inFontTable++;
      groupStart = true;
      i++;
      continue;
    }
    if (c === 0x7d /* } */) {
      flushBytes();
      group = stack.pop() ?? group;
      if (inFontTable) inFontTable--;
      groupStart = false;
      i++;
      continue;
    }
    if (c === 0x0d || c === 0x0a) {
      i++;
      continue;
    }
    if (c !== 0x5c /* \ */) {
      groupStart = false;
      if (toSkip > 0 && !group.skip) toSkip--;
      // An unescaped byte of the code page's upper half read as Latin-1 (0x80–0x9F are no text).
      else if (!group.skip && c >= 0x80 && c < 0xa0) pendingBytes.push(c);
      else if (!group.skip) {
        flushBytes();
        line += rtf[i];
      }
      i++;
      continue;
    }
    // A control symbol or word.
    const next = rtf.charCodeAt(i + 1);
    if (!isLetter(next)) {
      const wasStart = groupStart;
      groupStart = false;
      i += 2;
      if (next === 0x27 /* ' */) {
        const byte = parseInt(rtf.slice(i, i + 2), 16);
        i += 2;
        if (group.skip || Number.isNaN(byte)) continue;
        if (toSkip > 0) toSkip--;
        else pendingBytes.push(byte);
      } else if (next === 0x2a /* * */) {
        if (wasStart) group.skip = true;
      } else if (next === 0x5c || next === 0x7b || next === 0x7d) emit(String.fromCharCode(next));
      else if (next === 0x7e /* ~ */) emit(" ");
      else if (next === 0x5f /* _ */) emit("-");
      else if (next === 0x0a || next === 0x0d) {
        if (!group.skip) breakLine();
      }
      // "\-" (optional hyphen), "\:" (index) and the others show nothing.
      continue;
    }
    let end = i + 1;
    while (end < n && isLetter(rtf.charCodeAt(end))) end++;
    const word = rtf.slice(i + 1, end);
    let numberEnd = end;
    if (rtf[numberEnd] === "-") numberEnd++;
    while (numberEnd < n && isDigit(rtf.charCodeAt(numberEnd))) numberEnd++;
    const hasNumber = numberEnd > end && rtf[numberEnd - 1] !== "-";
    const param = hasNumber ? Number(rtf.slice(end, numberEnd)) : undefined;
    i = hasNumber ? numberEnd : end;
    if (rtf[i] === " ") i++;
    const wasStart = groupStart;
    groupStart = false;

    if (wasStart && SKIPPED_GROUPS.has(word)) {
      if (word === "fonttbl") inFontTable = 1;
      group.skip = true;
    }
    if (inFontTable) {
      if (word === "f" && param !== undefined) tableFont = param;
      else if (word === "fcharset" && param !== undefined && tableFont >= 0) {
        const page = CHARSET_CODE_PAGES[param];
        if (page !== undefined) fontCodePages.set(tableFont, page);
      } else if (word === "cpg" && param !== undefined && tableFont >= 0)
        fontCodePages.set(tableFont, param);
      continue;
    }
    switch (word) {
      case "ansicpg":
        if (param) codePage = param;
        break;
      case "mac":
        codePage = 10000;
        break;
      case "f":
        flushBytes();
        if (param !== undefined) group.font = param;
        break;
      case "uc":
        group.uc = param ?? 1;
        break;
      case "u":
        if (param === undefined || group.skip) break;
        flushBytes();
        toSkip = 0;
        line += String.fromCharCode(param < 0 ? param + 0x10000 : param);
        toSkip = group.uc;
        break;
      default:
        if (group.skip) break;
        if (BREAKS.has(word)) {
          toSkip = 0;
          breakLine();
        } else if (word in SYMBOLS) emit(SYMBOLS[word]);
    }
  }
  flushBytes();
  if (line) lines.push(line);
  return lines;
}
