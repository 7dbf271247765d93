// The file name and content type of every download the export dialog offers.
import { fileSlug } from "./fileSlug";
import type { VerseCardFormatKey } from "./verseCardFormats";

export const TEXT_TYPE = "text/plain;charset=utf-8";
export const HTML_TYPE = "text/html";
export const PDF_TYPE = "application/pdf";

export type CardImageType = "png" | "jpeg";

export const pdfFileName = (title: string) => `${fileSlug(title)}.pdf`;
export const markdownFileName = (title: string) => `${fileSlug(title)}.md`;
export const slideshowFileName = (title: string) => `${fileSlug(title)}.html`;
export const itemFileName = (title: string) => `${fileSlug(title)}.tavelune.json`;

export function verseCardFileName(
  reference: string | undefined,
  format: VerseCardFormatKey,
  type: CardImageType,
): string {
  return `${fileSlug(reference || "verset")}-${format}.${type === "png" ? "png" : "jpg"}`;
}
