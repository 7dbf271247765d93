import { describe, expect, it } from "vitest";
import { decodeSongText } from "./decodeSongText";

const bytes = (...parts: (string | number[])[]): Uint8Array =>
  new Uint8Array(
    parts.flatMap((p) => (typeof p === "string" ? [...new TextEncoder().encode(p)] : p)),
  );
const utf16 = (text: string, littleEndian: boolean): number[] =>
  [...text].flatMap((c) => {
    const code = c.charCodeAt(0);
    return littleEndian ? [code & 0xff, code >> 8] : [code >> 8, code & 0xff];
  });
// "cœur ’ « » —" and "é" in windows-1252.
const CP1252 = [0x63, 0x9c, 0x75, 0x72, 0x20, 0x92, 0x20, 0xab, 0x20, 0xbb, 0x20, 0x97, 0x20, 0xe9];

describe("decodeSongText", () => {
  it.each([
    ["UTF-8 with a mark", bytes([0xef, 0xbb, 0xbf], "Gloire à Dieu"), "Gloire à Dieu", "utf-8"],
    ["UTF-8 without", bytes("cœur « » — ’"), "cœur « » — ’", "utf-8"],
    ["not UTF-8: windows-1252", bytes(CP1252), "cœur ’ « » — é", "windows-1252"],
    ["UTF-16 LE mark", bytes([0xff, 0xfe], utf16("Amen é", true)), "Amen é", "utf-16le"],
    ["UTF-16 BE mark", bytes([0xfe, 0xff], utf16("Amen é", false)), "Amen é", "utf-16be"],
    ["UTF-16 LE without mark", bytes(utf16("<song>é</song>", true)), "<song>é</song>", "utf-16le"],
    [
      "a declared windows-1250",
      bytes("<?xml version='1.0' encoding='WINDOWS-1250'?><t>", [0x9a, 0xe8], "</t>"),
      "<?xml version='1.0' encoding='WINDOWS-1250'?><t>šč</t>",
      "windows-1250",
    ],
    [
      "a declared ISO-8859-1, read as windows-1252 as browsers do",
      bytes('<?xml version="1.0" encoding="iso-8859-1"?>', [0x9c]),
      '<?xml version="1.0" encoding="iso-8859-1"?>œ',
      "windows-1252",
    ],
    [
      "a declared UTF-8 that is not",
      bytes('<?xml version="1.0" encoding="UTF-8"?>', [0x92]),
      '<?xml version="1.0" encoding="UTF-8"?>’',
      "windows-1252",
    ],
    [
      "an encoding the engine does not know",
      bytes('<?xml version="1.0" encoding="x-nothing"?>é'),
      '<?xml version="1.0" encoding="x-nothing"?>é',
      "utf-8",
    ],
  ])("%s", (_, input, text, encoding) => {
    expect(decodeSongText(input)).toEqual({ text, encoding });
  });

  it.each([
    ["an empty file", bytes(), "empty"],
    ["a NUL byte", bytes("Title\n", [0], "x"), "binary"],
    [
      "control bytes",
      bytes(Array.from({ length: 200 }, (_, i) => (i % 3 ? 0x41 : 0x02))),
      "binary",
    ],
    ["random bytes", bytes(Array.from({ length: 512 }, (_, i) => (i * 73 + 11) % 256)), "binary"],
    ["a PDF", bytes("%PDF-1.7\n%âãÏÓ"), "pdf"],
    ["a Word document", bytes([0x50, 0x4b, 0x03, 0x04], "word/document.xml"), "archive"],
  ])("refuses %s", (_, input, refused) => {
    expect(decodeSongText(input)).toEqual({ refused });
  });
});
