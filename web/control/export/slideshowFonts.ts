// The projector's typefaces, carried inside a slideshow file: its text then has the widths the
// slide fitting counts on, on any computer. Only the faces a show needs go in: the families its
// slide kinds use, in the character subsets its text falls in (the files the room itself ships).
import frauncesLatin from "@fontsource-variable/fraunces/files/fraunces-latin-wght-normal.woff2?url";
import frauncesLatinExt from "@fontsource-variable/fraunces/files/fraunces-latin-ext-wght-normal.woff2?url";
import frauncesVietnamese from "@fontsource-variable/fraunces/files/fraunces-vietnamese-wght-normal.woff2?url";
import interLatin from "@fontsource-variable/inter/files/inter-latin-wght-normal.woff2?url";
import interLatinExt from "@fontsource-variable/inter/files/inter-latin-ext-wght-normal.woff2?url";
import outfitLatin from "@fontsource-variable/outfit/files/outfit-latin-wght-normal.woff2?url";
import outfitLatinExt from "@fontsource-variable/outfit/files/outfit-latin-ext-wght-normal.woff2?url";
import type { Slide } from "../../sync/liveState";
import { restingFigure } from "../../render/countdown";
import { DISPLAY_FAMILY, SANS_FAMILY, SERIF_FAMILY } from "./slideshowHtml";

// The subsets' character ranges, as the font packages declare them.
const LATIN =
  "U+0000-00FF,U+0131,U+0152-0153,U+02BB-02BC,U+02C6,U+02DA,U+02DC,U+0304,U+0308,U+0329,U+2000-206F,U+20AC,U+2122,U+2191,U+2193,U+2212,U+2215,U+FEFF,U+FFFD";
const LATIN_EXT =
  "U+0100-02BA,U+02BD-02C5,U+02C7-02CC,U+02CE-02D7,U+02DD-02FF,U+0304,U+0308,U+0329,U+1D00-1DBF,U+1E00-1E9F,U+1EF2-1EFF,U+2020,U+20A0-20AB,U+20AD-20C0,U+2113,U+2C60-2C7F,U+A720-A7FF";
const VIETNAMESE =
  "U+0102-0103,U+0110-0111,U+0128-0129,U+0168-0169,U+01A0-01A1,U+01AF-01B0,U+0300-0301,U+0303-0304,U+0308-0309,U+0323,U+0329,U+1EA0-1EF9,U+20AB";

export type FontFile = { family: string; unicodeRange: string; url: string };

/** Per family, the latin subset first: it holds most text, and wins where subsets overlap. */
const fontFiles: readonly FontFile[] = [
  { family: DISPLAY_FAMILY, unicodeRange: LATIN, url: outfitLatin },
  { family: DISPLAY_FAMILY, unicodeRange: LATIN_EXT, url: outfitLatinExt },
  { family: SERIF_FAMILY, unicodeRange: LATIN, url: frauncesLatin },
  { family: SERIF_FAMILY, unicodeRange: LATIN_EXT, url: frauncesLatinExt },
  { family: SERIF_FAMILY, unicodeRange: VIETNAMESE, url: frauncesVietnamese },
  { family: SANS_FAMILY, unicodeRange: LATIN, url: interLatin },
  { family: SANS_FAMILY, unicodeRange: LATIN_EXT, url: interLatinExt },
];

/** Whether a CSS `unicode-range` list holds the code point. */
export function inUnicodeRange(range: string, code: number): boolean {
  return range.split(",").some((part) => {
    const [first, last = first] = part.trim().slice(2).split("-");
    return code >= parseInt(first, 16) && code <= parseInt(last, 16);
  });
}

/** The text each family draws on a slide. */
function textByFamily(slide: Slide): [string, string][] {
  if (slide.kind === "scripture") {
    const texts = [slide.text, ...(slide.secondary ? [slide.secondary] : [])];
    return [
      [SERIF_FAMILY, texts.map((t) => t.lines.join(" ")).join(" ")],
      [SANS_FAMILY, texts.map((t) => `${t.reference ?? ""} ${t.version ?? ""}`).join(" ")],
    ];
  }
  const figure = slide.kind === "countdown" ? restingFigure(slide) : "";
  return [[DISPLAY_FAMILY, [slide.title ?? "", figure, ...slide.text.lines].join(" ")]];
}

/**
 * The font files a show's slides need: for each character, the first file of its family (in the
 * order above) whose range holds it. Subsets overlap ("œ" is in latin and latin-ext).
 */
export function slideshowFontFiles(slides: readonly Slide[]): FontFile[] {
  const needed = new Set<FontFile>();
  for (const [family, text] of slides.flatMap(textByFamily)) {
    const files = fontFiles.filter((f) => f.family === family);
    for (const char of new Set(text)) {
      const code = char.codePointAt(0) ?? 0;
      const file = files.find((f) => inUnicodeRange(f.unicodeRange, code));
      if (file) needed.add(file);
    }
  }
  return fontFiles.filter((file) => needed.has(file));
}

export type EmbeddedFont = { family: string; unicodeRange: string; dataUrl: string };

function asDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error("font unreadable"));
    reader.readAsDataURL(blob);
  });
}

/** The faces to embed, read from the room's own files; one that cannot be read is left out. */
export async function loadSlideshowFonts(slides: readonly Slide[]): Promise<EmbeddedFont[]> {
  const loaded = await Promise.allSettled(
    slideshowFontFiles(slides).map(async ({ family, unicodeRange, url }) => {
      const response = await fetch(url);
      if (!response.ok) throw new Error(`${url}: ${response.status}`);
      const font = new Blob([await response.arrayBuffer()], { type: "font/woff2" });
      return { family, unicodeRange, dataUrl: await asDataUrl(font) };
    }),
  );
  return loaded.flatMap((result) => (result.status === "fulfilled" ? [result.value] : []));
}
