// The picture sizes of verse cards, in the order the card editor offers them.

export type VerseCardFormatKey = "square" | "story" | "landscape";

export type VerseCardFormat = {
  key: VerseCardFormatKey;
  width: number;
  height: number;
  label: string;
  hint: string;
};

export const verseCardFormats: readonly VerseCardFormat[] = [
  { key: "square", width: 1080, height: 1080, label: "Carré 1:1", hint: "Instagram, Facebook" },
  { key: "story", width: 1080, height: 1920, label: "Story 9:16", hint: "TikTok, Reels, WhatsApp" },
  {
    key: "landscape",
    width: 1920,
    height: 1080,
    label: "Paysage 16:9",
    hint: "YouTube, miniature",
  },
];

export function verseCardFormat(key: VerseCardFormatKey): VerseCardFormat {
  return verseCardFormats.find((f) => f.key === key) ?? verseCardFormats[0];
}
