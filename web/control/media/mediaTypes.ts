// The media the relay stores: one table from which the file chooser's filter and the text that
// names the accepted formats are both built.

const MEDIA_TYPES = [
  { type: "image/png", label: "PNG" },
  { type: "image/jpeg", label: "JPG" },
  { type: "image/webp", label: "WebP" },
  { type: "image/gif", label: "GIF" },
  { type: "video/mp4", label: "MP4" },
  { type: "video/webm", label: "WebM" },
  { type: "video/quicktime", label: "MOV" },
] as const;

/** What the file chooser offers; the relay decides what it stores. */
export const ACCEPTED_MEDIA_TYPES: readonly string[] = MEDIA_TYPES.map((t) => t.type);

/** "PNG, JPG, WebP, GIF, MP4, WebM, MOV". */
export const ACCEPTED_FORMATS_TEXT = MEDIA_TYPES.map((t) => t.label).join(", ");
