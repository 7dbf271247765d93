// Files the operator drops or chooses, as song file sources: dropped folders are walked (a
// church's whole song folder in one drop), every file keeps the path it had under the drop.
import type { SongFileSource } from "../library/import/readSongBatch";

/** A dropped folder holding more files than this is not a song folder; the rest is left out. */
export const MAX_DROPPED_FILES = 5000;

export function fileSource(
  file: File,
  path = file.webkitRelativePath || file.name,
): SongFileSource {
  return { name: path, bytes: () => file.arrayBuffer() };
}

const readEntries = (reader: FileSystemDirectoryReader) =>
  new Promise<FileSystemEntry[]>((resolve, reject) => reader.readEntries(resolve, reject));
const fileOf = (entry: FileSystemFileEntry) =>
  new Promise<File>((resolve, reject) => entry.file(resolve, reject));

async function walk(entry: FileSystemEntry, out: SongFileSource[]): Promise<void> {
  if (out.length >= MAX_DROPPED_FILES) return;
  if (entry.isFile) {
    const path = entry.fullPath.replace(/^\//, "");
    out.push(fileSource(await fileOf(entry as FileSystemFileEntry), path));
    return;
  }
  if (!entry.isDirectory) return;
  const reader = (entry as FileSystemDirectoryEntry).createReader();
  // A directory reader gives its entries in batches until an empty one.
  for (let batch = await readEntries(reader); batch.length; batch = await readEntries(reader))
    for (const child of batch) {
      // Hidden files (".DS_Store", ".gitattributes") are the system's, not songs.
      if (!child.name.startsWith(".")) await walk(child, out);
    }
}

/** The files of a drop, folders walked; entries that cannot be read are left out. */
export async function droppedSongFiles(data: DataTransfer): Promise<SongFileSource[]> {
  const entries = [...data.items]
    .filter((item) => item.kind === "file")
    .map((item) => item.webkitGetAsEntry?.() ?? null);
  if (entries.some((e) => e === null)) return [...data.files].map((f) => fileSource(f));
  const out: SongFileSource[] = [];
  for (const entry of entries) await walk(entry!, out).catch(() => undefined);
  return out;
}

export const carriesFiles = (data: DataTransfer | null) =>
  !!data && [...data.types].includes("Files");
