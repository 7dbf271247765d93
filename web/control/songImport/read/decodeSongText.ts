// The bytes of a song file into text. Song files come from many programs and decades: a byte order
// mark wins, then the encoding an XML declaration names, then strict UTF-8, else windows-1252 —
// what older Windows programs saved French in (Latin-1 has no œ, ’, « », —).

export type DecodedText =
  { text: string; encoding: string } | { refused: "empty" | "binary" | "pdf" | "archive" };

/** Only this many bytes at the start are looked at to tell a text from a binary file. */
const SNIFF_BYTES = 4096;
/** A text file holds no NUL byte and hardly any other control character. */
const MAX_CONTROL_SHARE = 0.05;
const FALLBACK_ENCODING = "windows-1252";

const BOMS: readonly (readonly [number[], string])[] = [
  [[0xef, 0xbb, 0xbf], "utf-8"],
  [[0xff, 0xfe], "utf-16le"],
  [[0xfe, 0xff], "utf-16be"],
];

const startsWith = (bytes: Uint8Array, prefix: readonly number[]): boolean =>
  prefix.every((b, i) => bytes[i] === b);

const ascii = (text: string): number[] => [...text].map((c) => c.charCodeAt(0));
const PDF_MAGIC = ascii("%PDF-");
const ZIP_MAGIC = [0x50, 0x4b, 0x03, 0x04];
const XML_DECLARATION = /^<\?xml[^>]*?\bencoding\s*=\s*["']([A-Za-z0-9._:-]+)["']/;

/** UTF-16 without a mark: every other byte of the first characters is NUL. */
function utf16WithoutMark(bytes: Uint8Array): string | undefined {
  const n = Math.min(bytes.length - (bytes.length % 2), 64);
  if (n < 4) return undefined;
  let evenZero = 0;
  let oddZero = 0;
  for (let i = 0; i < n; i += 2) {
    if (bytes[i] === 0) evenZero++;
    if (bytes[i + 1] === 0) oddZero++;
  }
  const half = n / 2;
  if (evenZero === half && oddZero === 0) return "utf-16be";
  if (oddZero === half && evenZero === 0) return "utf-16le";
  return undefined;
}

function looksBinary(bytes: Uint8Array): boolean {
  const n = Math.min(bytes.length, SNIFF_BYTES);
  let controls = 0;
  for (let i = 0; i < n; i++) {
    const b = bytes[i];
    if (b === 0) return true;
    // Tab, line feed, form feed and carriage return are text.
    if (b < 0x20 && b !== 9 && b !== 10 && b !== 12 && b !== 13) controls++;
  }
  return controls > n * MAX_CONTROL_SHARE;
}

function decoder(label: string, fatal = false): TextDecoder | undefined {
  try {
    return new TextDecoder(label, { fatal });
  } catch {
    // An encoding name the engine does not know: read on as if none was declared.
    return undefined;
  }
}

// windows-1252 differs from Latin-1 only in 0x80–0x9F. Decoded here rather than by the engine:
// some (Node among them) quietly decode that label as Latin-1 and lose œ, ’ and —.
const WINDOWS_1252_HIGH = [
  0x20ac, 0x81, 0x201a, 0x192, 0x201e, 0x2026, 0x2020, 0x2021, 0x2c6, 0x2030, 0x160, 0x2039, 0x152,
  0x8d, 0x17d, 0x8f, 0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x2dc, 0x2122,
  0x161, 0x203a, 0x153, 0x9d, 0x17e, 0x178,
];
const DECODE_CHUNK = 8192;

export function decodeWindows1252(bytes: Uint8Array): string {
  let out = "";
  const codes = new Array<number>(Math.min(bytes.length, DECODE_CHUNK));
  for (let start = 0; start < bytes.length; start += DECODE_CHUNK) {
    const end = Math.min(bytes.length, start + DECODE_CHUNK);
    codes.length = end - start;
    for (let i = start; i < end; i++) {
      const b = bytes[i];
      codes[i - start] = b >= 0x80 && b < 0xa0 ? WINDOWS_1252_HIGH[b - 0x80] : b;
    }
    out += String.fromCharCode(...codes);
  }
  return out;
}

function strictUtf8OrFallback(bytes: Uint8Array): DecodedText {
  try {
    return { text: decoder("utf-8", true)!.decode(bytes), encoding: "utf-8" };
  } catch {
    return { text: decodeWindows1252(bytes), encoding: FALLBACK_ENCODING };
  }
}

/** The encoding an XML declaration at the very start names, read from its ASCII bytes. */
function declaredEncoding(bytes: Uint8Array): string | undefined {
  const head = String.fromCharCode(...bytes.subarray(0, 200));
  return XML_DECLARATION.exec(head)?.[1];
}

export function decodeSongText(bytes: Uint8Array): DecodedText {
  for (const [mark, encoding] of BOMS) {
    if (startsWith(bytes, mark))
      return { text: decoder(encoding)!.decode(bytes.subarray(mark.length)), encoding };
  }
  if (bytes.length === 0) return { refused: "empty" };
  const utf16 = utf16WithoutMark(bytes);
  if (utf16) return { text: decoder(utf16)!.decode(bytes), encoding: utf16 };
  if (startsWith(bytes, PDF_MAGIC)) return { refused: "pdf" };
  if (startsWith(bytes, ZIP_MAGIC)) return { refused: "archive" };
  if (looksBinary(bytes)) return { refused: "binary" };

  const declared = declaredEncoding(bytes);
  const declaredDecoder = declared ? decoder(declared) : undefined;
  // A file declared as UTF-8 that is not is common (saved again by another editor): read it as
  // undeclared rather than with replacement characters. A UTF-16 file was recognised above, so
  // a declaration of it on 8-bit bytes is wrong too.
  const declaredName = declaredDecoder?.encoding ?? "utf-8";
  if (declaredName === FALLBACK_ENCODING)
    return { text: decodeWindows1252(bytes), encoding: FALLBACK_ENCODING };
  if (declaredDecoder && declaredName !== "utf-8" && !declaredName.startsWith("utf-16"))
    return { text: declaredDecoder.decode(bytes), encoding: declaredName };
  return strictUtf8OrFallback(bytes);
}
