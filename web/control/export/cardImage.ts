// A verse card as an image file, drawn on its own canvas so the preview's redraws never mix in.
import { drawVerseCard, type VerseCardOptions } from "./drawVerseCard";
import type { CardImageType } from "./exportFiles";

const JPEG_QUALITY = 0.92;

/** The encoded card, or null when the browser could not encode it. */
export async function verseCardImage(
  options: VerseCardOptions,
  type: CardImageType,
): Promise<Blob | null> {
  const canvas = document.createElement("canvas");
  await drawVerseCard(canvas, options);
  return new Promise((resolve) => {
    try {
      canvas.toBlob(resolve, `image/${type}`, type === "jpeg" ? JPEG_QUALITY : undefined);
    } catch {
      resolve(null);
    }
  });
}
