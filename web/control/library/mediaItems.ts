// Items that show pictures instead of text: one uploaded picture or video, or the pages of a
// document rendered once to pictures.

import type { MediaFit, Slide, SlideMedia } from "../../sync/liveState";
import { newId } from "../../sync/newId";
import type { Item, MediaRecord } from "./records";

/** A picture is shown whole unless the operator asks for it to cover the stage. */
export const DEFAULT_MEDIA_FIT: MediaFit = "fit";

/** "vitrail.png" → "vitrail"; a name that is all extension stays as it is. */
export function titleOfFileName(name: string): string {
  const base = name.split(/[\\/]/).pop() ?? name;
  const dot = base.lastIndexOf(".");
  return dot > 0 ? base.slice(0, dot) : base;
}

function mediaSlide(label: string, media: SlideMedia): Slide {
  return { id: newId(), kind: "media", section: "blank", label, text: { lines: [] }, media };
}

/** A programme item of its own for an uploaded picture or video. */
export function mediaItemFromRecord(record: MediaRecord, now = Date.now()): Item {
  const label = record.type === "video" ? "Vidéo" : "Image";
  return {
    id: newId(),
    kind: "media",
    title: titleOfFileName(record.name),
    slides: [mediaSlide(label, { type: record.type, url: record.url, fit: DEFAULT_MEDIA_FIT })],
    createdAt: now,
    updatedAt: now,
  };
}

/** One slide per page, in the document's order, each the stored picture of its page. */
export function documentItem(
  fileName: string,
  pageUrls: readonly string[],
  now = Date.now(),
): Item {
  return {
    id: newId(),
    kind: "media",
    title: titleOfFileName(fileName),
    slides: pageUrls.map((url, i) =>
      mediaSlide(`Page ${i + 1}`, { type: "image", url, fit: DEFAULT_MEDIA_FIT }),
    ),
    createdAt: now,
    updatedAt: now,
  };
}

/** The same item with every picture shown whole or covering the stage. */
export function withMediaFit(item: Item, fit: MediaFit): Item {
  return {
    ...item,
    slides: item.slides.map((s) => (s.media ? { ...s, media: { ...s.media, fit } } : s)),
  };
}

/** The fit the item's pictures share, or null when they differ or it has none. */
export function itemMediaFit(item: Pick<Item, "slides">): MediaFit | null {
  const fits = new Set(item.slides.flatMap((s) => (s.media ? [s.media.fit] : [])));
  return fits.size === 1 ? [...fits][0] : null;
}
