// The show-wide backgrounds the media panel offers: themes, plain colours and uploaded files.
import type { Background } from "../../sync/liveState";
import type { MediaRecord } from "../library/records";

export const solidColors = [
  "#000000",
  "#0b0d12",
  "#111827",
  "#1e1b4b",
  "#14532d",
  "#7f1d1d",
  "#ffffff",
] as const;

/** The veil over an uploaded picture or video, so that text stays readable on it. */
const MEDIA_DIM = 0.35;

export function themeBackground(id: string): Background {
  return { type: "preset", id };
}

export function colorBackground(color: string): Background {
  return { type: "color", color };
}

/** Field order type, url, dim: the active mark compares backgrounds as JSON text. */
export function mediaBackground(record: MediaRecord): Background {
  return { type: record.type, url: record.url, dim: MEDIA_DIM };
}

export function mediaKind(fileType: string): MediaRecord["type"] {
  return fileType.startsWith("video") ? "video" : "image";
}
