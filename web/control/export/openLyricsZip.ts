// Songs as OpenLyrics files in one zip, the way out of the library to any other program. The
// archive is built a few songs at a time between the page's tasks, so a library of thousands of
// songs never holds the room's thread.

import { Zip, ZipDeflate, strToU8 } from "fflate";
import type { Item } from "../library/records";
import { fileSlug } from "./fileSlug";
import { openLyricsXml } from "./openLyricsXml";

/** Work between two yields, well under a frame. */
const SLICE_MS = 8;
const MAX_NAME_CHARS = 80;
// Characters no file system accepts in a name; control characters go too (below).
const UNSAFE_NAME = /[<>:"/\\|?*]+/g;
const withoutControls = (text: string) => [...text].filter((c) => c.charCodeAt(0) >= 0x20).join("");

/** "Grâce infinie.xml", and "Grâce infinie (2).xml" for a second song of that title. */
export function openLyricsFileNames(titles: readonly string[]): string[] {
  const used = new Set<string>();
  return titles.map((title) => {
    const base =
      withoutControls(title)
        .replace(UNSAFE_NAME, " ")
        .replace(/\s+/g, " ")
        .trim()
        .replace(/^\.+/, "")
        .slice(0, MAX_NAME_CHARS)
        .trim() || fileSlug(title);
    let name = `${base}.xml`;
    for (let n = 2; used.has(name.toLowerCase()); n++) name = `${base} (${n}).xml`;
    used.add(name.toLowerCase());
    return name;
  });
}

export const openLyricsZipName = (title: string) => `${fileSlug(title)}-openlyrics.zip`;

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

export async function openLyricsZip(
  songs: readonly Item[],
  now: number,
  yieldToPage: () => Promise<void> = nextTask,
): Promise<Blob> {
  const parts: Uint8Array<ArrayBuffer>[] = [];
  let done: () => void = () => {};
  let failed: (error: Error) => void = () => {};
  const finished = new Promise<void>((resolve, reject) => {
    done = resolve;
    failed = reject;
  });
  const zip = new Zip((error, chunk, final) => {
    if (error) return failed(error);
    parts.push(chunk as Uint8Array<ArrayBuffer>);
    if (final) done();
  });
  const names = openLyricsFileNames(songs.map((s) => s.title));
  let sliceStart = performance.now();
  for (let i = 0; i < songs.length; i++) {
    const file = new ZipDeflate(names[i], { level: 6 });
    file.mtime = now;
    zip.add(file);
    file.push(strToU8(openLyricsXml(songs[i], now)), true);
    if (performance.now() - sliceStart >= SLICE_MS) {
      await yieldToPage();
      sliceStart = performance.now();
    }
  }
  zip.end();
  await finished;
  return new Blob(parts, { type: "application/zip" });
}
