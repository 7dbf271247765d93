// File names for exports: plain ASCII that every file system and mail client keeps intact.

/** Ligatures that do not decompose; without them "cœur" would become "c-ur". */
const ligatures: Readonly<Record<string, string>> = { œ: "oe", Œ: "OE", æ: "ae", Æ: "AE" };

export const FALLBACK_SLUG = "tavelunelive";

export function fileSlug(text: string): string {
  const slug = text
    .replace(/[œŒæÆ]/g, (c) => ligatures[c])
    .normalize("NFD")
    .replace(/\p{M}/gu, "")
    .replace(/[^A-Za-z0-9_-]+/g, "-")
    .replace(/-{2,}/g, "-")
    .replace(/^-+|-+$/g, "")
    .toLowerCase();
  return slug || FALLBACK_SLUG;
}
