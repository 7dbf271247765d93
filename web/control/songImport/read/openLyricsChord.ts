// OpenLyrics chords as musicians write them: 0.8's `name`, or 0.9's root, structure and bass. A
// structure is a formula of intervals ("m3-5-m7") or its short code ("min7"); one we have no
// usual name for is kept as written after the root rather than lost.

import type { XmlElement } from "./parseXmlTree";

const usualNames: Readonly<Record<string, string>> = {
  "": "",
  "3-5": "",
  major: "",
  "5": "5",
  power: "5",
  "m3-5": "m",
  min: "m",
  "3-a5": "aug",
  aug: "aug",
  "m3-d5": "dim",
  dim: "dim",
  "3-5-m7": "7",
  dom7: "7",
  "3-5-7": "maj7",
  maj7: "maj7",
  "m3-5-m7": "m7",
  min7: "m7",
  "m3-d5-d7": "dim7",
  dim7: "dim7",
  "m3-d5-m7": "m7b5",
  halfdim7: "m7b5",
  "m3-5-7": "mMaj7",
  minmaj7: "mMaj7",
  "3-5-6": "6",
  maj6: "6",
  "m3-5-6": "m6",
  min6: "m6",
  "3-5-m7-9": "9",
  dom9: "9",
  "3-5-7-9": "maj9",
  maj9: "maj9",
  "m3-5-m7-9": "m9",
  min9: "m9",
  "2-5": "sus2",
  sus2: "sus2",
  "4-5": "sus4",
  sus4: "sus4",
  "4-5-m7": "7sus4",
  "3-5-9": "add9",
};

/** The chord an OpenLyrics <chord> names, or undefined when it names none. */
export function openLyricsChordName(element: XmlElement): string | undefined {
  const { name, root, structure, bass } = element.attributes;
  if (name?.trim()) return name.trim();
  if (!root?.trim()) return undefined;
  const shape = (structure ?? "").trim();
  const quality = usualNames[shape] ?? usualNames[shape.toLowerCase()] ?? shape;
  const below = bass?.trim() ? `/${bass.trim()}` : "";
  return root.trim() + quality + below;
}
